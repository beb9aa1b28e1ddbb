/*
 * Tests the input script reader and the key-name table. Parse turns lines of "frame command
 * arguments" into events ordered by frame. A key tap becomes a press and a release one frame
 * later, and each typed character becomes its key presses plus a Text event, one character every
 * two frames. Comments after '#' and blank lines are accepted, and lines need not be in frame
 * order. A bad line makes Parse fail with an error naming the file and the line. The key table
 * maps names to key codes, and key codes to scan codes.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/key_names.h"
#include "platform/script.h"

namespace {

using Kind = platform::Script::Kind;

TEST(Script, ExpandsTapsAndTypedText) {
  platform::Script script;
  std::string error;
  ASSERT_TRUE(
      script.Parse("# open the console\n10 key tap Grave\n12 type Go 1.\n\n3 mouse 400 300 # centre\n"
                   "4 button left down\n40 quit\n",
                   "s.txt", error))
      << error;
  const int grave = platform::KeyCodeOfName("Grave");
  const int shift = platform::KeyCodeOfName("LeftShift");
  const int g = platform::KeyCodeOfName("G");
  const auto& events = script.Events();
  // 22 events: the mouse move and the button (2), the Grave tap (2), 'G' with Shift (5), then 'o',
  // space, '1' and '.' at three each (12), and quit (1).
  ASSERT_EQ(events.size(), 22u);
  // The mouse line at frame 3 comes first although it is written after frame 12, so events are
  // sorted by frame, not kept in file order.
  EXPECT_EQ(events[0].kind, Kind::Mouse);
  EXPECT_EQ(events[0].b, 300);
  EXPECT_EQ(events[1].kind, Kind::ButtonDown);
  EXPECT_EQ(events[2].frame, 10);
  EXPECT_EQ(events[2].a, grave);
  EXPECT_EQ(events[3].frame, 11);
  EXPECT_EQ(events[3].kind, Kind::KeyUp);
  // "G": Shift down and G down with the character they type, both up on the next frame.
  EXPECT_EQ(events[4].frame, 12);
  EXPECT_EQ(events[4].a, shift);
  EXPECT_EQ(events[5].a, g);
  EXPECT_EQ(events[6].kind, Kind::Text);
  EXPECT_EQ(events[6].a, 'G');
  EXPECT_EQ(events[7].frame, 13);
  EXPECT_EQ(events[8].a, shift);
  EXPECT_EQ(events[8].kind, Kind::KeyUp);
  // "o", " ", "1", "." follow every other frame.
  EXPECT_EQ(events[9].frame, 14);
  // 'o' presses at 14, space at 16 and '1' at 18, so '.' presses at 20 and releases at 21.
  EXPECT_EQ(events[18].frame, 20);
  EXPECT_EQ(events[18].a, platform::KeyCodeOfName("Period"));
  EXPECT_EQ(events[19].a, '.');
  EXPECT_EQ(events.back().kind, Kind::Quit);

  // A character without a key of its own comes as text alone.
  ASSERT_TRUE(script.Parse("5 type :\n", "s.txt", error)) << error;
  ASSERT_EQ(script.Events().size(), 1u);
  EXPECT_EQ(script.Events()[0].kind, Kind::Text);
  EXPECT_EQ(script.Events()[0].a, ':');
}

TEST(Script, BadLinesNameTheFileAndLine) {
  const struct {
    std::string text;
    const char* line;
  } cases[] = {
      {"1 key tap Grave\nabc quit\n", "line 2"},
      {"1 key press A\n", "line 1"},
      {"1 key tap Windows\n", "line 1"},
      {"\n\n5 type a\tb\n", "line 3"},
      {"1 mouse 10\n", "line 1"},
      {"1 button middle down\n", "line 1"},
      {"1 jump\n", "line 1"},
      {"-4 quit\n", "line 1"},
      // Frames whose releases or typed keys would run past the largest int.
      {"2147483647 key tap Space\n", "line 1"},
      {"1 quit\n2147483646 type ab\n", "line 2"},
      {"1000000001 quit\n", "line 1"},
      {"1 type " + std::string(100001, 'a') + "\n", "line 1"},
      {"1 pad tap select\n", "line 1"},
      {"1 pad axis leftx 40000\n", "line 1"},
      {"1 pad axis dpup 100\n", "line 1"},
  };
  for (const auto& c : cases) {
    platform::Script script;
    std::string error;
    EXPECT_FALSE(script.Parse(c.text, "input.txt", error)) << c.text;
    EXPECT_NE(error.find("input.txt, " + std::string(c.line)), std::string::npos) << error;
  }
}

TEST(KeyNames, ScanCodesOfTheKeyTable) {
  const struct {
    const char* name;
    int scanCode;
  } cases[] = {{"UpArrow", 200}, {"Space", 57},   {"Return", 28},     {"Enter", 28}, {"RightCtrl", 157},
               {"A", 30},        {"Z", 44},       {"M", 50},          {"0", 11},     {"1", 2},
               {"9", 10},        {"F1", 59},      {"F10", 68},        {"F11", 87},   {"F12", 88},
               {"Numpad0", 82},  {"Numpad1", 79}, {"Numpad9", 73},    {"Grave", 41}, {"Backspace", 14},
               {"Tab", 15},      {"Period", 52},  {"NumpadPlus", 78}, {"Escape", 1}, {"LeftAlt", 56}};
  for (const auto& c : cases) {
    const int keyCode = platform::KeyCodeOfName(c.name);
    ASSERT_GE(keyCode, 0) << c.name;
    EXPECT_EQ(platform::ScanCodeOfKeyCode(keyCode), c.scanCode) << c.name;
  }
  EXPECT_EQ(platform::KeyCodeOfName("a"), -1);  // names are case-sensitive
}

}  // namespace
