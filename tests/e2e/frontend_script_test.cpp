// The menus played through the real binary with scripted keys: options that reach the saved
// preferences, games started from the map screens, and the way out through the farewell screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_run.h"

namespace {

// One key tap every third frame from `frame` on, in order.
std::string Taps(int& frame, const std::vector<std::string>& keys) {
  std::string lines;
  for (const std::string& key : keys) {
    lines += std::to_string(frame) + " key tap " + key + "\n";
    frame += 3;
  }
  return lines;
}

std::vector<std::string> Repeat(const std::string& key, int times) { return std::vector<std::string>(times, key); }

int RunScript(GameFolder& folder, const std::string& script, int frames) {
  folder.WriteFile("script.txt", script);
  return folder.Run({"--frames", std::to_string(frames), "--fixed-step", "--seed", "1", "--script",
                     folder.At("script.txt"), "--console-log", folder.At("console.txt")});
}

TEST(FrontEndScript, OptionsEditedInTheMenuAreSaved) {
  GameFolder folder;
  int frame = 5;
  std::string script = Taps(frame, Repeat("DownArrow", 3));
  script += Taps(frame, {"Enter"});                   // Options
  script += Taps(frame, Repeat("Backspace", 7));      // "Player" gone, and one more
  script += std::to_string(frame) + " type Zed 7\n";  // capitals through Shift
  frame += 12;
  script += Taps(frame, {"DownArrow", "Enter",           // sound off
                         "DownArrow", "LeftArrow",       // quality Medium
                         "DownArrow", "RightArrow",      // effects scaling on
                         "DownArrow", "Space",           // bot chat on
                         "Escape", "Enter", "Escape"});  // back, in again and out
  ASSERT_EQ(RunScript(folder, script, frame + 10), 0) << folder.Errors();

  const std::string prefs = folder.ReadFile("Data/Prefs.dat");
  ASSERT_EQ(prefs.size(), 36u);
  EXPECT_EQ(prefs.substr(0, 6), std::string("Zed 7\0", 6));
  EXPECT_EQ(prefs.substr(24, 4), std::string("\1\0\0\0", 4));
  EXPECT_EQ(prefs[28], 1);  // dynamic effects scaling
  EXPECT_EQ(prefs[29], 0);  // sound
  EXPECT_EQ(prefs[30], 1);  // music untouched
  EXPECT_EQ(prefs[31], 1);  // bot chat
}

TEST(FrontEndScript, MapScreensStartTheHighlightedMap) {
  struct Case {
    std::vector<std::string> keys;
    std::string map;
  };
  // The shipped maps sorted by file name: bases, cascade, caves, dm1, duel, expanse, field,
  // forts, shaft, spire, springs, towers.
  const Case cases[] = {
      {{"Enter", "Enter"}, "field.qfm"},  // FFA, the middle map
      {{"DownArrow", "Space", "UpArrow", "UpArrow", "UpArrow", "UpArrow", "UpArrow", "UpArrow", "UpArrow", "Enter"},
       "bases.qfm"},                                                             // team, the first map
      {{"Enter", "LeftArrow", "DownArrow", "DownArrow", "Enter"}, "field.qfm"},  // settings never move the list
  };
  for (const Case& c : cases) {
    GameFolder folder;
    int frame = 5;
    // The script first: the run must last until after its last tap.
    const std::string script = Taps(frame, c.keys);
    ASSERT_EQ(RunScript(folder, script, frame + 20), 0) << folder.Errors();
    const std::string console = folder.ReadFile("console.txt");
    EXPECT_NE(console.find("Loading map " + c.map + "...\nLoad successful.\n"), std::string::npos) << c.map << console;
    EXPECT_EQ(console.find("Loading map", console.find("Loading map") + 1), std::string::npos) << console;
  }
}

TEST(FrontEndScript, AnyKeyOnTheFarewellScreenEndsTheProgram) {
  GameFolder folder;
  int frame = 5;
  std::string script = Taps(frame, Repeat("DownArrow", 4));
  script += Taps(frame, {"Enter", "A"});
  // Had the program not ended, the console would list the maps here.
  script += Taps(frame, {"Grave"});
  script += std::to_string(frame) + " type maplist\n";
  frame += 20;
  script += Taps(frame, {"Enter"});
  ASSERT_EQ(RunScript(folder, script, frame + 10), 0) << folder.Errors();
  EXPECT_EQ(folder.ReadFile("console.txt").find("maplist"), std::string::npos);
  EXPECT_EQ(folder.ReadFile("Data/Prefs.dat").size(), 36u);
}

}  // namespace
