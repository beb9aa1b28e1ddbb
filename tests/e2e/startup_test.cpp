/*
 * End-to-end checks of the real game binary at startup, each test running it in its own fresh
 * GameFolder and reading back what it left behind. The checks cover the marker file, log and
 * 36-byte preferences record after a short run, that two runs with the same seed log alike, and
 * that a scripted quit ends an otherwise endless run. Failures are covered too: a bad or missing
 * script stops the program, no display stops it, no sound device only silences it, and missing
 * essential files are named on the console and in the log.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

// Five frames at a fixed step and seed 1; tests that need more options copy this list and append
// to it.
const std::vector<std::string> kShortRun = {"--frames", "5", "--fixed-step", "--seed", "1"};

TEST(Startup, ShortRunLeavesMarkersLogAndPreferences) {
  GameFolder folder;
  ASSERT_EQ(folder.Run(kShortRun), 0) << folder.Errors();
  EXPECT_EQ(folder.ReadFile("prelog.txt"), "------------1\n2\n3\n");
  EXPECT_TRUE(folder.Exists("Log.txt"));

  const std::string prefs = folder.ReadFile("Data/Prefs.dat");
  // Defaults traced into the record: name "Player" padded with zeros, byte 24 set to 2, and bytes
  // 29 and 30 set to 1, the sound and music switches both on.
  ASSERT_EQ(prefs.size(), 36u);
  EXPECT_EQ(prefs.substr(0, 7), std::string("Player\0", 7));
  EXPECT_EQ(prefs[24], 2);
  EXPECT_EQ(prefs.substr(28, 8), std::string("\0\1\1\0\0\0\0\0", 8));
}

// Byte 24 differs from the default and bytes 33 to 35 are non-zero, so an exact match afterwards
// shows every byte is written back as read.
TEST(Startup, PreferencesKeepTheirReservedBytes) {
  GameFolder folder;
  std::string record(36, '\0');
  record.replace(0, 3, "Zed");
  record[24] = 1;
  record[33] = 7;
  record[34] = 8;
  record[35] = 9;
  folder.WriteFile("Data/Prefs.dat", record);
  ASSERT_EQ(folder.Run(kShortRun), 0) << folder.Errors();
  EXPECT_EQ(folder.ReadFile("Data/Prefs.dat"), record);
}

TEST(Startup, SameSeedAndScriptGiveTheSameLog) {
  GameFolder first, second;
  ASSERT_EQ(first.Run(kShortRun), 0);
  ASSERT_EQ(second.Run(kShortRun), 0);
  EXPECT_EQ(first.ReadFile("Log.txt"), second.ReadFile("Log.txt"));
}

TEST(Startup, ScriptedQuitEndsTheRun) {
  GameFolder folder;
  folder.WriteFile("quit.txt", "3 quit\n");
  // Without the script the run would never end.
  ASSERT_EQ(folder.Run({"--fixed-step", "--script", folder.At("quit.txt")}), 0) << folder.Errors();
  EXPECT_EQ(folder.ReadFile("Data/Prefs.dat").size(), 36u);
}

TEST(Startup, BadScriptStopsTheProgramWithFileAndLine) {
  GameFolder folder;
  folder.WriteFile("bad.txt", "1 key tap Grave\n2 key tap Nowhere\n");
  // The script is refused before Log.txt is made, and the error names the file and the failing
  // line.
  EXPECT_NE(folder.Run({"--frames", "5", "--script", folder.At("bad.txt")}), 0);
  EXPECT_NE(folder.Errors().find("bad.txt, line 2"), std::string::npos) << folder.Errors();
  EXPECT_FALSE(folder.Exists("Log.txt"));

  EXPECT_NE(folder.Run({"--frames", "5", "--script", folder.At("missing.txt")}), 0);
  EXPECT_NE(folder.Errors().find("missing.txt"), std::string::npos);
}

TEST(Startup, WithoutADisplayTheGameSaysSoAndStops) {
  GameFolder folder;
  // Nothing names a driver and no desktop session can be reached.
  const std::map<std::string, std::string> env = {
      {"SDL_VIDEODRIVER", ""}, {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"XDG_RUNTIME_DIR", folder.Path()}};
  EXPECT_NE(folder.Run(kShortRun, env), 0);
  const std::string said = "No display could be opened";
  EXPECT_NE(folder.Errors().find(said), std::string::npos) << folder.Errors();
  EXPECT_NE(folder.ReadFile("Log.txt").find(said), std::string::npos);
}

// A machine without sound plays silent and says so once, in the game's own words: one line on
// the terminal, one in the log, nothing for each sound that then has nowhere to play.
TEST(Startup, WithoutASoundDeviceTheGameSaysSoOnceAndPlaysSilent) {
  GameFolder folder;
  // A driver that does not exist fails on every machine as the drivers of one without sound do.
  ASSERT_EQ(folder.Run(kShortRun, {{"SDL_AUDIODRIVER", "none-such"}}), 0) << folder.Errors();
  const std::string errors = folder.Errors();
  // An rfind from position 0 that returns 0 means the errors start with this text; the newline
  // count then allows only that one line.
  EXPECT_EQ(errors.rfind("quillfray: no sound device could be opened (", 0), 0u) << errors;
  EXPECT_EQ(std::count(errors.begin(), errors.end(), '\n'), 1) << errors;
  const std::string log = folder.ReadFile("Log.txt");
  int mentions = 0;
  for (std::size_t at = log.find("sound device"); at != std::string::npos; at = log.find("sound device", at + 1))
    ++mentions;
  EXPECT_EQ(mentions, 1) << log;
}

TEST(Startup, MissingOrUnreadableEssentialFilesAreNamedOnTheConsole) {
  GameFolder folder;
  for (const char* gone : {"Data/QFwep.wtb", "Data/binds.cfg", "Data/QFgfx.gtb", "Data/QFsnd.stb"})
    std::filesystem::remove(folder.At(gone));
  // A folder where the table should be opens but cannot be read.
  std::filesystem::create_directory(folder.At("Data/QFsnd.stb"));
  std::vector<std::string> options = kShortRun;
  options.insert(options.end(), {"--console-log", folder.At("console.txt")});
  ASSERT_EQ(folder.Run(options), 0) << folder.Errors();

  const std::string console = folder.ReadFile("console.txt");
  const std::string log = folder.ReadFile("Log.txt");
  // For the weapon and bindings files the message also states the consequence; for the two tables
  // only the text up to the colon is checked.
  for (const char* named : {"Data\\QFwep.wtb: nobody has a weapon", "Data\\binds.cfg: the default keys are used",
                            "Data\\QFgfx.gtb: ", "Data\\QFsnd.stb: "}) {
    EXPECT_NE(console.find("Missing or unreadable file " + std::string(named)), std::string::npos) << console;
    EXPECT_NE(log.find("Missing or unreadable file " + std::string(named)), std::string::npos) << log;
  }
  // QFents.etb stays in place, so its absence from the console shows that only files that fail are
  // named.
  EXPECT_EQ(console.find("QFents.etb"), std::string::npos) << "a file that is there is not named";
}

}  // namespace
