// Careless and hostile input at the keyboard and the console: every key the game knows, pressed
// in random order in a game, the editor and the animator, and console lines that are too long,
// unknown or full of format sequences. Nothing may crash; under the sanitizer build (./test
// --sanitize) nothing may be reported either.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

// Key names an input script knows, but not those that would leave the game (Escape), open the
// console (Grave) or write a screenshot on every press (F12).
const std::vector<std::string> kKeys = {
    "UpArrow",   "DownArrow",  "LeftArrow", "RightArrow", "Space",    "Enter",     "Numpad0", "Numpad1", "Numpad2",
    "RightAlt",  "RightShift", "LeftShift", "LeftAlt",    "LeftCtrl", "RightCtrl", "Tab",     "Period",  "NumpadPlus",
    "Backspace", "F1",         "F2",        "F3",         "F4",       "F5",        "F6",      "F7",      "F8",
    "F9",        "F10",        "F11",       "A",          "B",        "C",         "D",       "E",       "F",
    "G",         "H",          "I",         "J",          "K",        "L",         "M",       "N",       "O",
    "P",         "Q",          "R",         "S",          "T",        "U",         "V",       "W",       "X",
    "Y",         "Z",          "0",         "1",          "2",        "3",         "4",       "5",       "6",
    "7",         "8",          "9"};

class ScriptWriter {
 public:
  std::string text;
  int frame = 5;

  void Line(const std::string& event) { text += std::to_string(frame) + " " + event + "\n"; }
  void Tap(const std::string& key) {
    Line("key tap " + key);
    frame += 2;
  }
  // Console open, the line typed, Enter, console closed.
  void Command(const std::string& line) {
    Tap("Grave");
    Line("type " + line);
    frame += 2 * static_cast<int>(line.size()) + 2;
    Tap("Enter");
    Tap("Grave");
  }
  // Every key down and up at random for the given frames, with the mouse wandering and clicking.
  void Mash(std::mt19937& random, int frames) {
    std::vector<bool> down(kKeys.size(), false);
    for (const int end = frame + frames; frame < end; frame += 1 + static_cast<int>(random() % 3)) {
      const std::size_t k = random() % kKeys.size();
      Line(std::string("key ") + (down[k] ? "up " : "down ") + kKeys[k]);
      down[k] = !down[k];
      if (random() % 8 == 0) Line("mouse " + std::to_string(random() % 900) + " " + std::to_string(random() % 700));
      if (random() % 16 == 0)
        Line(std::string("button ") + (random() % 2 ? "left " : "right ") + (random() % 2 ? "down" : "up"));
    }
    frame += 2;
    for (std::size_t k = 0; k < kKeys.size(); ++k)
      if (down[k]) Line("key up " + kKeys[k]);
    Line("button left up");
    Line("button right up");
    frame += 2;
  }
};

TEST(BadInput, KeysAtRandomAndHostileConsoleLinesHarmNothing) {
  std::mt19937 random(13);
  ScriptWriter script;
  // At the front end and the console: lines past the console's buffer, unknown commands,
  // commands with wrong or missing arguments, every key typed while the console is open.
  std::string longLine;
  for (int i = 0; i < 600; ++i) longLine += "ab1. "[i % 5];
  script.Command(longLine);
  for (const char* line : {"xyzzy", "map", "map nosuchmap", "map dm1 99999999999", "fraglimit", "god", "give",
                           "give nothing at all", "save", "import", "maxclients 1.5.5", "mute mute mute", "  ", "."})
    script.Command(line);
  script.Tap("Grave");
  for (const std::string& key : kKeys) script.Tap(key);
  script.Line("key down LeftShift");
  for (const std::string& key : kKeys) script.Tap(key);
  script.Line("key up LeftShift");
  script.Tap("Enter");
  script.Tap("Grave");
  script.Mash(random, 300);

  // In a game, then the editor, then the animator.
  script.Command("map dm1 4");
  script.frame += 320;
  script.Command("god");
  script.Command("give all");
  script.Mash(random, 1500);
  script.Command("editor");
  script.Mash(random, 1000);
  script.Command("editor");
  script.Command("animator");
  script.Mash(random, 1000);
  script.Command("animator");
  script.Line("quit");

  GameFolder folder;
  folder.WriteFile("script.txt", script.text);
  ASSERT_EQ(folder.Run({"-d3d", "--fixed-step", "--seed", "3", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("console.txt"), "--frames", std::to_string(script.frame + 100)}),
            0)
      << folder.Errors();
  EXPECT_EQ(folder.Errors().find("runtime error"), std::string::npos) << folder.Errors();
  // The game really ran the commands: the long line was cut, not lost.
  EXPECT_NE(folder.ReadFile("console.txt").find("ab1. ab1."), std::string::npos);
}

}  // namespace
