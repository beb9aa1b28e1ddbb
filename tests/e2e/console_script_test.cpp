/*
 * These tests drive the real binary headlessly with timed script lines (key taps, holds and typed
 * text) and check what the console log, Log.txt and screenshots show afterwards. They cover
 * "maplist" against the .qfm files in the folder, "quit" ending the run only when typed exactly in
 * the open console, keys pressed in the console not reaching the game, and Tab completion. The
 * last test runs twice in one folder, so the second run can recall lines the first one typed.
 * Lines splits a log for exact comparison, and MapWithTitle writes the smallest file the map list
 * accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "game_run.h"
#include "render_fixture.h"

namespace {

// A final piece without a newline is dropped, and empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// A map file as far as the map list reads it: the title's length, then the title.
std::string MapWithTitle(const std::string& title) {
  // Only the lowest of the four length bytes is set, so the title must be under 256 characters.
  std::string bytes(4, '\0');
  bytes[0] = static_cast<char>(title.size());
  return bytes + title;
}

TEST(ConsoleScript, MaplistTypedInTheConsoleListsTheMaps) {
  GameFolder folder;
  // The expected list is read back from the folder, so this extra map must show up among the
  // listed names.
  folder.WriteFile("Data/Maps/zzfixture.qfm", MapWithTitle("Fixture"));
  folder.WriteFile("script.txt",
                   "2 key tap Grave\n"
                   "4 type maplist\n"
                   "30 key tap Enter\n");
  ASSERT_EQ(folder.Run({"--frames", "40", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt"),
                        "--console-log", folder.At("console.txt")}),
            0)
      << folder.Errors();

  // The log holds the banner, then the command echoed after ">", then each map's file stem in
  // sorted order.
  std::vector<std::string> expected = {" *** Quillfray II Console System *** ", ">maplist"};
  std::vector<std::string> maps;
  for (const auto& entry : std::filesystem::directory_iterator(folder.At("Data/Maps")))
    if (entry.path().extension() == ".qfm") maps.push_back(entry.path().stem().string());
  std::sort(maps.begin(), maps.end());
  expected.insert(expected.end(), maps.begin(), maps.end());
  EXPECT_EQ(Lines(folder.ReadFile("console.txt")), expected);
}

TEST(ConsoleScript, QuitTypedInTheOpenConsoleEndsTheRun) {
  GameFolder folder;
  // Frame 36's Enter ends the run, so the maplist typed at 40 never reaches the log.
  folder.WriteFile("script.txt",
                   "1 type quit\n"  // the console is closed: the keys go elsewhere
                   "10 key tap Enter\n"
                   "12 key tap Grave\n"
                   "14 type Quit\n"  // not a command: words are compared exactly
                   "24 key tap Enter\n"
                   "26 type quit\n"
                   "36 key tap Enter\n"
                   "40 type maplist\n"
                   "60 key tap Enter\n");
  // The frame limit is only a safety net: the typed quit ends the run first.
  ASSERT_EQ(folder.Run({"--frames", "100", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt"),
                        "--console-log", folder.At("console.txt")}),
            0)
      << folder.Errors();
  EXPECT_EQ(Lines(folder.ReadFile("console.txt")),
            (std::vector<std::string>{" *** Quillfray II Console System *** ", ">Quit",
                                      "Unknown command \"Quit\"; help lists the commands.", ">quit"}));

  // Start-up and shutdown of the keyboard and sound in their places.
  const std::string log = folder.ReadFile("Log.txt");
  // Each line is searched from where the previous one was found. Start-up must therefore precede
  // shutdown, and DirectSound must shut down before DirectInput.
  const std::vector<std::string> order = {"Initializing DirectInput...", "Initializing DirectSound...",
                                          "Shutting down DirectSound...", "Shutting down DirectInput..."};
  std::size_t at = 0;
  for (const std::string& line : order) {
    const std::size_t found = log.find(line + "\n", at);
    ASSERT_NE(found, std::string::npos) << line << " in\n" << log;
    at = found;
  }
}

TEST(ConsoleScript, KeysTypedInTheConsoleDoNotActInTheGame) {
  // Space fires and Enter drops the jetpack with the shipped bindings. The player is alone,
  // has spawned by frame 400, and has a full pistol.
  GameFolder folder;
  const std::string give = "give jetpack";
  // The screenshot after the gift is taken five frames past the frame this returns for the command
  // typed at 410.
  const int closed = AfterConsoleCommand(410, give);
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 1") + "400 key tap F12\n" + ConsoleCommand(410, give) +
                                     std::to_string(closed + 5) +
                                     " key tap F12\n"
                                     // Held through the closing of the console: still no shot.
                                     "460 key tap Grave\n"
                                     "462 key down Space\n"
                                     "466 key tap Grave\n"
                                     "480 key tap F12\n"
                                     // Pressed again, it fires.
                                     "490 key up Space\n"
                                     "500 key tap Space\n"
                                     "520 key tap F12\n");
  ASSERT_EQ(folder.Run({"-d3d", "--frames", "530", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt"),
                        "--console-log", folder.At("console.txt")}),
            0)
      << folder.Errors();
  // Four shots are compared: before the gift, after it, with Space held across the console
  // closing, and after a fresh tap of Space.
  const Shot before(folder.ReadFile("Screenshots/Screen0.tga"));
  const Shot given(folder.ReadFile("Screenshots/Screen1.tga"));
  const Shot held(folder.ReadFile("Screenshots/Screen2.tga"));
  const Shot fired(folder.ReadFile("Screenshots/Screen3.tga"));
  ASSERT_TRUE(before.Valid() && given.Valid() && held.Valid() && fired.Valid());

  // The jet fuel row, full, under the ammunition.
  EXPECT_EQ(given.At(11, 41), (Rgb{0, 0, 200}));
  EXPECT_EQ(given.At(108, 48), (Rgb{0, 0, 200}));
  // An unchanged ammunition row means no shot left the pistol. Only the fresh tap at 500 may
  // change it.
  EXPECT_EQ(AmmoRow(given), AmmoRow(before));
  EXPECT_EQ(AmmoRow(held), AmmoRow(before));
  EXPECT_NE(AmmoRow(fired), AmmoRow(before));
}

TEST(ConsoleScript, TabCompletesAndUpRecallsLinesOfTheLastRun) {
  GameFolder folder;
  // Both runs use the same folder and options, so the second one finds the console history the
  // first left behind.
  const std::vector<std::string> options = {"--frames",
                                            "200",
                                            "--fixed-step",
                                            "--seed",
                                            "1",
                                            "--script",
                                            folder.At("script.txt"),
                                            "--console-log",
                                            folder.At("console.txt")};
  folder.WriteFile("script.txt",
                   "2 key tap Grave\n"
                   "4 type ma\n"
                   "10 key tap Tab\n"  // several fit: they are listed
                   "12 type pl\n"
                   "18 key tap Tab\n"
                   "20 key tap Enter\n"
                   "22 type map spr\n"
                   "40 key tap Tab\n"
                   "42 key tap Enter\n"
                   "62 type give banana\n"
                   "90 key tap Enter\n");
  ASSERT_EQ(folder.Run(options), 0) << folder.Errors();
  const std::string first = folder.ReadFile("console.txt");
  // "ma" plus Tab lists three candidates. Adding "pl" leaves only maplist, which Tab completes
  // with a trailing space, and its output then starts with "bases".
  EXPECT_NE(first.find("maplist  map  maxclients\n>maplist \nbases\n"), std::string::npos) << first;
  EXPECT_NE(first.find(">map springs \nLoading map springs.qfm...\nLoad successful.\n"), std::string::npos) << first;
  EXPECT_NE(first.find(">give banana\nThere is no \"banana\" to give"), std::string::npos) << first;

  // The next run recalls them, newest first.
  std::remove(folder.At("console.txt").c_str());
  folder.WriteFile("script.txt",
                   "2 key tap Grave\n"
                   "4 key tap UpArrow\n"
                   "6 key tap UpArrow\n"
                   "8 key tap Enter\n");
  ASSERT_EQ(folder.Run(options), 0) << folder.Errors();
  const std::string second = folder.ReadFile("console.txt");
  // The first run typed maplist, map springs and give banana. Newest first, two Up presses land on
  // "map springs", which is echoed without the trailing space Tab added.
  EXPECT_NE(second.find(">map springs\nLoading map springs.qfm...\n"), std::string::npos) << second;
}

}  // namespace
