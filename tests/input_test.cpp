/*
 * Tests the path from raw key events through the input system to key numbers, bindings, command
 * codes and the target that receives them. Each frame the fixture feeds events to the device and
 * then calls Update with the console and a recording target, which keeps every command, menu and
 * key-up call in order. Bindings come from single lines or a file, and the tests call
 * AttachCommandCodes only after the bindings they apply. An open console takes the typing keys.
 * Other tests check the per-frame delivery cap, focus loss and the device's log lines.
 */
#include "input/input.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "app_fixture.h"
#include "console/console.h"
#include "platform/key_names.h"

namespace {

// Records where the input system sends key events.
class RecordingTarget : public KeyEventTarget {
 public:
  // Returned by AcceptsCommands; when true, a press of a key that carries a command code arrives
  // as HandleCommand instead of HandleMenuKey.
  bool acceptsCommands = false;
  // Each call in arrival order, tagged "command", "menu" or "up" with its code or key number, so a
  // test compares the whole sequence at once.
  std::vector<std::pair<std::string, int>> calls;

  bool AcceptsCommands() const override { return acceptsCommands; }
  void HandleCommand(int code) override { calls.push_back({"command", code}); }
  void HandleMenuKey(int key) override { calls.push_back({"menu", key}); }
  void HandleKeyUp(int key) override { calls.push_back({"up", key}); }
};

// Builds a press from a key name through the platform's name table; Up builds the matching
// release.
platform::RawKeyEvent Down(const std::string& name) { return {platform::KeyCodeOfName(name), true}; }
platform::RawKeyEvent Up(const std::string& name) { return {platform::KeyCodeOfName(name), false}; }

class InputTest : public ::testing::Test {
 protected:
  // One frame: these events arrive, then the input system reads the keyboard.
  void Frame(const std::vector<platform::RawKeyEvent>& events) {
    // Feeding comes before Update, because Update reads the device and delivers what has been fed.
    input.Device()->Feed(events);
    input.Update(&console, target);
  }

  ScopedApplication app;
  // Built with the application's log lines, so device messages reach the text that LogText
  // returns; members initialise in declaration order, so app exists before this line uses it.
  InputSystem input{nullptr, app.App().LogLines()};
  Console console{nullptr, ""};
  RecordingTarget target;
};

TEST_F(InputTest, EveryKnownKeyArrivesAsItsKeyNumberWithItsScanCode) {
  struct Case {
    const char* name;
    int key;
    int scanCode;
  };
  // Each row gives a name, its key number and its scan code. Letters run in order from A at 36, so
  // M, the 13th letter, is 36 + 12 = 48 and Z is 61. Digits start at "0" = 26, so "9" is 35.
  const Case cases[] = {
      {"UpArrow", 1, 200},   {"DownArrow", 2, 208}, {"LeftArrow", 3, 203},  {"RightArrow", 4, 205},
      {"Space", 5, 57},      {"Escape", 6, 1},      {"Enter", 7, 28},       {"RightCtrl", 8, 157},
      {"LeftCtrl", 9, 29},   {"LeftShift", 10, 42}, {"RightShift", 11, 54}, {"RightAlt", 12, 184},
      {"LeftAlt", 13, 56},   {"F1", 14, 59},        {"F10", 23, 68},        {"F11", 24, 87},
      {"F12", 25, 88},       {"0", 26, 11},         {"1", 27, 2},           {"9", 35, 10},
      {"A", 36, 30},         {"M", 48, 50},         {"Q", 52, 16},          {"Z", 61, 44},
      {"Tab", 62, 15},       {"Period", 63, 52},    {"NumpadPlus", 64, 78}, {"Numpad0", 65, 82},
      {"Numpad1", 66, 79},   {"Numpad4", 69, 75},   {"Numpad7", 72, 71},    {"Numpad9", 74, 73},
      {"Backspace", 76, 14}, {"Grave", 75, 41},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(input.ScanCodeOfKey(c.key), c.scanCode);
    // Cleared so each case is checked against only its own press and release.
    target.calls.clear();
    Frame({Down(c.name), Up(c.name)});
    // The grave accent belongs to the console; every other press reaches the menus.
    if (c.key == 75)
      EXPECT_EQ(target.calls, (std::vector<std::pair<std::string, int>>{{"up", 75}}));
    else
      EXPECT_EQ(target.calls, (std::vector<std::pair<std::string, int>>{{"menu", c.key}, {"up", c.key}}));
  }
}

TEST_F(InputTest, KeyNumbersAndScanCodesMapOneToOne) {
  // A round trip over every key from 1 to key::kCount; getting k back each time means no two keys
  // share a scan code.
  for (int k = 1; k <= key::kCount; ++k) EXPECT_EQ(input.KeyOfScanCode(input.ScanCodeOfKey(k)), k) << k;
  // Keys outside the table have scan codes but no number: they arrive as key 0.
  constexpr int kSystemCodeOfHome = 74;
  // Only a press is fed, so the calls hold a single menu entry for key 0 and no release.
  Frame({{kSystemCodeOfHome, true}});
  EXPECT_EQ(target.calls, (std::vector<std::pair<std::string, int>>{{"menu", 0}}));
}

TEST_F(InputTest, BindingLinesFollowTheFileRules) {
  struct Case {
    const char* line;
    int slot;  // -1: the line is ignored
    int key;
  };
  // A slot of -1 means ApplyBinding returns false and every slot keeps its default. Key numbers
  // match the key table: Q is 52, and Numpad3 is 68, between Numpad1 at 66 and Numpad4 at 69.
  const Case cases[] = {
      {"FirePrimary=LeftAlt", kActionFirePrimary, key::kLeftAlt},
      {"DropJetpack=Return", kActionDropJetpack, key::kEnter},
      {"DropJetpack=Enter", kActionDropJetpack, key::kEnter},
      {"Jump=Q", kActionJump, 52},
      {"Jet=Numpad3", kActionJet, 68},
      {"NextWeapon=RightShift", kActionNextWeapon, key::kRightShift},
      {"AimUp=A=B", kActionAimUp, key::kA},  // a second "=" ends the key name
      // Nothing is trimmed and case counts.
      {" Jump=Space", -1, 0},
      {"Jump =Space", -1, 0},
      {"Jump=Space ", -1, 0},
      {"jump=Space", -1, 0},
      {"Jump=space", -1, 0},
      // Names outside the tables, and blank lines, change nothing (AimUp keeps its key).
      {"Jump=Escape", -1, 0},
      {"Crouch=Space", -1, 0},
      {"Bogus=Space", -1, 0},
      {"=Space", -1, 0},
      {"Jump", -1, 0},
      {"Jump=", kActionJump, key::kNone},  // no key name: unbound, as the controls menu saves it
      {"", -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // Fresh per case, so a binding from an earlier line cannot leak into later checks; defaults is
    // rebuilt as the untouched reference.
    InputSystem fresh(nullptr);
    EXPECT_EQ(fresh.ApplyBinding(c.line), c.slot >= 0);
    for (int slot = 0; slot < kActionCount; ++slot) {
      InputSystem defaults(nullptr);
      const int expected = slot == c.slot ? c.key : defaults.ActionKey(slot);
      EXPECT_EQ(fresh.ActionKey(slot), expected) << "slot " << slot;
    }
  }
}

TEST_F(InputTest, BindingsFileIsReadLineByLineAndLogsWhatItIgnores) {
  app.Folder().WriteFile("Data/binds.cfg", "FirePrimary=V\r\nFire=Space\r\n\r\nJump=Numpad5\r\n");
  // Written with forward slashes but loaded with backslashes; the log quotes the path exactly as
  // it was passed.
  input.LoadBindings("Data\\binds.cfg");
  EXPECT_EQ(input.ActionKey(kActionFirePrimary), key::kV);
  // Numpad5 is key 70, between Numpad4 at 69 and Numpad7 at 72.
  EXPECT_EQ(input.ActionKey(kActionJump), 70);
  EXPECT_EQ(input.ActionKey(kActionAimUp), key::kUpArrow);
  const std::string log = app.LogText();
  EXPECT_NE(log.find("Ignored line 2 of Data\\binds.cfg: \"Fire=Space\""), std::string::npos) << log;
  EXPECT_NE(log.find("Ignored line 3 of Data\\binds.cfg: \"\""), std::string::npos) << log;

  InputSystem untouched(nullptr);
  // A missing file changes no binding; only the default keys remain.
  untouched.LoadBindings("Data\\missing.cfg");
  for (int slot = 0; slot < kActionCount; ++slot)
    EXPECT_EQ(untouched.ActionKey(slot), InputSystem(nullptr).ActionKey(slot));
}

TEST_F(InputTest, CommandCodesGoOnTheBoundKeysInOrder) {
  input.AttachCommandCodes();
  // Key and expected command code pairs after the default bindings. A code of 0 means the key
  // sends no command, as with A here.
  const std::pair<int, int> defaults[] = {
      {key::kF12, 4},         {key::kV, 14},        {key::kU, 18},  {key::kSpace, 5},
      {key::kRightAlt, 6},    {key::kRightCtrl, 7}, {key::kF6, 21}, {key::kPeriod, 24},
      {key::kNumpadPlus, 25}, {key::kEnter, 0},     {key::kA, 0},
  };
  for (const auto& [k, code] : defaults) EXPECT_EQ(input.CommandOfKey(k), code) << "key " << k;

  // FirePrimary on V: the fire code replaces the tool code; NextWeapon now has a key and a code.
  InputSystem rebound(nullptr);
  ASSERT_TRUE(rebound.ApplyBinding("FirePrimary=V"));
  ASSERT_TRUE(rebound.ApplyBinding("NextWeapon=RightShift"));
  rebound.AttachCommandCodes();
  EXPECT_EQ(rebound.CommandOfKey(key::kV), command::kFirePrimary);
  // Space carried code 5 by default; once FirePrimary moves to V, Space has none.
  EXPECT_EQ(rebound.CommandOfKey(key::kSpace), 0);
  EXPECT_EQ(rebound.CommandOfKey(key::kRightShift), command::kNextWeapon);
}

TEST_F(InputTest, PressesGoToCommandsOnlyWhenAGameTakesThem) {
  input.AttachCommandCodes();
  target.acceptsCommands = true;
  // Space has code 5, so it goes to HandleCommand. Escape has no code, so it goes to the menus. A
  // release always arrives as HandleKeyUp.
  Frame({Down("Space"), Down("Escape"), Up("Space")});
  EXPECT_EQ(target.calls,
            (std::vector<std::pair<std::string, int>>{{"command", 5}, {"menu", key::kEscape}, {"up", key::kSpace}}));

  target.calls.clear();
  target.acceptsCommands = false;
  // The same press goes to the menus once the target takes no commands.
  Frame({Down("Space")});
  EXPECT_EQ(target.calls, (std::vector<std::pair<std::string, int>>{{"menu", key::kSpace}}));
}

TEST_F(InputTest, OpenConsoleTakesTheTypingKeysAndReleasesStillArrive) {
  input.AttachCommandCodes();
  target.acceptsCommands = true;
  // Grave opens the console; its release is still reported, as the first expected call shows.
  Frame({Down("Grave"), Up("Grave")});
  ASSERT_TRUE(console.IsOpen());
  Frame({Down("LeftShift"), Down("M"), Up("M"), Up("LeftShift")});
  // Tracing the expected calls: LeftShift reaches the menus; the M press is swallowed while its
  // release (48) is reported; A, Space, 1 and Period are all swallowed; F12 still sends the
  // screenshot command; Escape reaches the menus.
  Frame({Down("A"), Down("Space"), Down("1"), Down("Period"), Down("F12"), Down("Escape")});
  // What they type comes as text, in the keyboard's layout: the keys themselves type nothing,
  // or every character would be typed twice.
  EXPECT_EQ(console.Input(), "");
  // Keys that do not type still work; every release is reported.
  EXPECT_EQ(target.calls, (std::vector<std::pair<std::string, int>>{{"up", key::kGrave},
                                                                    {"menu", key::kLeftShift},
                                                                    {"up", 48},
                                                                    {"up", key::kLeftShift},
                                                                    {"command", command::kScreenshot},
                                                                    {"menu", key::kEscape}}));
  target.calls.clear();
  // Grave closes the console within the frame, so the A after it in the same frame reaches the
  // menus.
  Frame({Down("Grave"), Down("A")});
  EXPECT_FALSE(console.IsOpen());
  EXPECT_EQ(target.calls, (std::vector<std::pair<std::string, int>>{{"menu", key::kA}}));
}

TEST_F(InputTest, KeysTheOpenConsoleTakesActOnlyWhenPressedAgainAfterIt) {
  input.ApplyBinding("NextWeapon=RightShift");
  input.AttachCommandCodes();
  target.acceptsCommands = true;
  Frame({Down("Space")});
  ASSERT_TRUE(input.IsActionDown(kActionFirePrimary));
  // These keys are pressed while the console opens in the same frame. Space was already held from
  // the previous frame and still stops firing.
  Frame({Down("Grave"), Up("Grave"), Down("Return"), Down("LeftArrow"), Down("Numpad0")});
  ASSERT_TRUE(console.IsOpen());
  // Held while the console is open: Space, Enter and the keypad type, so they neither fire,
  // drop nor jump; the arrows are no typing keys and still move.
  EXPECT_FALSE(input.IsActionDown(kActionFirePrimary));
  EXPECT_FALSE(input.IsActionDown(kActionDropJetpack));
  EXPECT_FALSE(input.IsActionDown(kActionJump));
  EXPECT_TRUE(input.IsActionDown(kActionMoveLeft));
  // Shift for a capital switches no weapon.
  target.calls.clear();
  // RightShift is bound to NextWeapon here, so any "command" call would mean the Shift for a
  // capital switched weapons.
  Frame({Down("RightShift"), Down("A"), Up("A"), Up("RightShift")});
  for (const auto& call : target.calls) EXPECT_NE(call.first, "command") << call.second;
  // Still held once it closes; released and pressed again, they act.
  Frame({Down("Grave"), Up("Grave")});
  ASSERT_FALSE(console.IsOpen());
  EXPECT_FALSE(input.IsActionDown(kActionFirePrimary));
  EXPECT_FALSE(input.IsActionDown(kActionDropJetpack));
  // Release and press come in separate frames; a key held across the console stays inert until it
  // is released and pressed again.
  Frame({Up("Space"), Up("Return")});
  Frame({Down("Space"), Down("Return")});
  EXPECT_TRUE(input.IsActionDown(kActionFirePrimary));
  EXPECT_TRUE(input.IsActionDown(kActionDropJetpack));
}

TEST_F(InputTest, StateAndActionsFollowTheKeys) {
  Frame({Down("LeftArrow"), Down("Numpad0")});
  EXPECT_TRUE(input.IsKeyDown(key::kLeftArrow));
  EXPECT_TRUE(input.IsActionDown(kActionMoveLeft));
  EXPECT_TRUE(input.IsActionDown(kActionJump));
  EXPECT_FALSE(input.IsActionDown(kActionMoveRight));
  // Unbound actions are never down, even with key 0's scan code in play.
  EXPECT_FALSE(input.IsActionDown(kActionNextWeapon));
  Frame({Up("LeftArrow")});
  EXPECT_FALSE(input.IsActionDown(kActionMoveLeft));
  EXPECT_TRUE(input.IsActionDown(kActionJump));
}

TEST_F(InputTest, AFrameDeliversAtMostEightEventsButTheStateSeesThemAll) {
  const char* keys[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J"};
  std::vector<platform::RawKeyEvent> events;
  for (const char* name : keys) events.push_back(Down(name));
  // Ten presses, A at 36 to J at 45. Only the first eight are delivered, the last being H at 36 +
  // 7, but J at 36 + 9 is still seen as down.
  Frame(events);
  ASSERT_EQ(target.calls.size(), 8u);
  EXPECT_EQ(target.calls.back(), (std::pair<std::string, int>{"menu", 36 + 7}));
  EXPECT_TRUE(input.IsKeyDown(36 + 9));
  // The surplus is gone, not carried into the next frame.
  target.calls.clear();
  // An empty frame delivers nothing, so the two undelivered presses were discarded.
  Frame({});
  EXPECT_TRUE(target.calls.empty());
}

TEST_F(InputTest, LosingTheFocusClearsTheStateAndDropsThatFramesEvents) {
  Frame({Down("LeftArrow")});
  ASSERT_TRUE(input.IsKeyDown(key::kLeftArrow));
  target.calls.clear();
  // After focus is lost, the next frame's B press (37) is neither delivered nor held, and the held
  // LeftArrow is cleared.
  input.Device()->LoseFocus();
  Frame({Down("B")});
  EXPECT_TRUE(target.calls.empty());
  EXPECT_FALSE(input.IsKeyDown(key::kLeftArrow));
  EXPECT_FALSE(input.IsKeyDown(37));
  // The frame after that delivers again: C arrives as key 38.
  Frame({Down("C")});
  EXPECT_EQ(target.calls, (std::vector<std::pair<std::string, int>>{{"menu", 38}}));
}

TEST_F(InputTest, DeviceLinesGoToTheLog) {
  { InputSystem scoped(nullptr, app.App().LogLines()); }
  const std::string log = app.LogText();
  const auto start = log.find("Initializing DirectInput...\n");
  ASSERT_NE(start, std::string::npos) << log;
  // The search starts at the start-up line, so shutdown must be logged after it.
  EXPECT_NE(log.find("Shutting down DirectInput...\n", start), std::string::npos) << log;
  EXPECT_EQ(log.find("Error while initializing DirectInput."), std::string::npos) << log;
}

}  // namespace
