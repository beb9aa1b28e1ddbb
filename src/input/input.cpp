/*
 * Turns keyboard and pad input into key presses, commands and held-action queries. The constructor
 * builds the tables between key numbers and scan codes, along with the name lookups. LoadBindings
 * and ApplyBinding read action=key lines into actionKey, while BindAction, RestoreShippedBindings
 * and ReattachCommandCodes keep commandOnPress, indexed by scan code, in step with those bindings.
 * Each frame, Update polls the device and passes every buffered key event and pad event to
 * Dispatch, which routes it to the console, a command or a menu key. IsKeyDown and IsActionDown
 * answer from the polled state, the pad holds and heldBack.
 */
#include "input/input.h"

#include <fstream>

#include "console/console.h"
#include "platform/files.h"

namespace {

// Scan code of every key number; index 0 is no key.
constexpr std::array<int, key::kCount + 1> kScanCodeOfKey = {
    0,                                                         // no key
    200, 208, 203, 205, 57, 1,  28, 157, 29, 42, 54, 184, 56,  // 1-13
    59,  60,  61,  62,  63, 64, 65, 66,  67, 68,               // 14-23: F1-F10
    87,  88,                                                   // F11, F12
    11,  2,   3,   4,   5,  6,  7,  8,   9,  10,               // digits 0, 1-9
    30,  48,  46,  32,  18, 33, 34, 35,  23, 36, 37, 38,  50,  // A-M
    49,  24,  25,  16,  19, 31, 20, 22,  47, 17, 45, 21,  44,  // N-Z
    15,  52,  78,                                              // Tab, full stop, keypad plus
    82,  79,  80,  81,  75, 76, 77, 71,  72, 73,               // keypad 0-9
    41,  14};                                                  // grave accent, Backspace

struct KeyName {
  const char* name;
  int key;
};

// Both "Enter" and "Return" name the Enter key. The constructor adds single letters A to Z and
// Numpad0 to Numpad9.
constexpr KeyName kKeyNames[] = {
    {"UpArrow", key::kUpArrow},       {"DownArrow", key::kDownArrow}, {"LeftArrow", key::kLeftArrow},
    {"RightArrow", key::kRightArrow}, {"Space", key::kSpace},         {"Enter", key::kEnter},
    {"Return", key::kEnter},          {"LeftShift", key::kLeftShift}, {"RightShift", key::kRightShift},
    {"RightAlt", key::kRightAlt},     {"LeftAlt", key::kLeftAlt},
};

// Slot order; the crouch slot has no name and keeps its key.
constexpr const char* kActionNames[kActionCount] = {"AimUp",      "AimDown",     "MoveLeft",      "MoveRight",
                                                    "Jump",       "FirePrimary", "FireSecondary", "NextWeapon",
                                                    "PrevWeapon", nullptr,       "Jet",           "DropJetpack"};

// Index 9 is the nameless crouch slot. NextWeapon and PrevWeapon start unbound here and get their
// keys from kShippedBindings.
constexpr std::array<int, kActionCount> kDefaultActionKeys = {
    key::kUpArrow,  key::kDownArrow, key::kLeftArrow, key::kRightArrow, key::kNumpad0, key::kSpace,
    key::kRightAlt, key::kNone,      key::kNone,      key::kRightCtrl,  key::kNumpad1, key::kEnter};

// Longer lines are cut to this many characters before they are parsed and logged.
constexpr std::size_t kMaxLineLength = 254;

// What Data/binds.cfg holds as shipped; "Defaults" in the controls menu returns to it.
constexpr const char* kShippedBindings[] = {
    "AimUp=UpArrow",      "AimDown=DownArrow", "MoveLeft=LeftArrow",     "MoveRight=RightArrow",
    "Jump=Numpad0",       "FirePrimary=Space", "FireSecondary=RightAlt", "NextWeapon=RightShift",
    "PrevWeapon=Numpad2", "Jet=Numpad1",       "DropJetpack=Enter"};

// Keys the open console takes for itself: those that type (the characters come as text, in the
// keyboard's layout) and those that edit the line. The keypad types digits too.
bool IsConsoleTypingKey(int k) {
  // The last range covers the keypad plus and the keypad digits, which come just before the grave
  // accent in key order.
  return key::IsLetter(k) || key::IsDigit(k) || k == key::kSpace || k == key::kEnter || k == key::kPeriod ||
         k == key::kBackspace || k == key::kUpArrow || k == key::kDownArrow || k == key::kTab ||
         (k >= key::kNumpadPlus && k < key::kGrave);
}

bool IsShiftKey(int k) { return k == key::kLeftShift || k == key::kRightShift; }

// Keys the open console uses: the typing keys, Shift for capitals, and its own toggle.
bool IsConsoleKey(int k) { return IsConsoleTypingKey(k) || IsShiftKey(k) || k == key::kGrave; }

}  // namespace

InputSystem::InputSystem(platform::Window* window, LogSink log) : window(window), log(std::move(log)) {
  if (!InitialiseDevice()) LogTo(this->log, "Error while initializing DirectInput.");
  scanCodeOfKey = kScanCodeOfKey;
  // keyOfScanCode is built as the inverse of the table. The loop starts at 1, so the no-key entry
  // maps no scan code.
  for (int k = 1; k <= key::kCount; ++k) keyOfScanCode[scanCodeOfKey[k]] = k;
  actionKey = kDefaultActionKeys;
  for (const KeyName& name : kKeyNames) keyNames[name.name] = name.key;
  for (int letter = 0; letter < 26; ++letter)
    keyNames[std::string(1, static_cast<char>('A' + letter))] = key::kA + letter;
  for (int digit = 0; digit < 10; ++digit) keyNames["Numpad" + std::to_string(digit)] = key::kNumpad0 + digit;
  for (int slot = 0; slot < kActionCount; ++slot)
    if (kActionNames[slot]) actionNames[kActionNames[slot]] = slot;
  events.reserve(platform::KeyboardDevice::kBufferSize);
}

InputSystem::~InputSystem() { ShutdownDevice(); }

bool InputSystem::InitialiseDevice() {
  LogTo(log, "Initializing DirectInput...");
  keyboard = std::make_unique<platform::KeyboardDevice>(window);
  // On a failed acquire, keyboard is reset, and Update returns at once while it stays null.
  if (!keyboard->Acquire()) {
    ShutdownDevice();
    return false;
  }
  return true;
}

void InputSystem::ShutdownDevice() {
  LogTo(log, "Shutting down DirectInput...");
  if (keyboard) keyboard->Unacquire();
  keyboard.reset();
}

void InputSystem::LoadBindings(const std::string& path) {
  std::ifstream file(platform::NativePath(path));
  // A missing or unreadable file leaves the current bindings as they were.
  if (!file) return;
  std::string line;
  for (int number = 1; std::getline(file, line); ++number) {
    // Text-mode reading as the file's authors knew it: the line break is not part of the line.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    // A line naming no known action or key would otherwise rebind or unbind something by accident.
    if (!ApplyBinding(line)) LogTo(log, "Ignored line %d of %s: \"%s\"", number, path.c_str(), line.c_str());
  }
}

bool InputSystem::ApplyBinding(const std::string& line) {
  // Nothing is trimmed and case counts: " Jump=Space" names no action.
  const std::size_t equals = line.find('=');
  // Without an '=', the whole line is the action name and the key name stays empty, so the line is
  // rejected.
  const std::string actionName = line.substr(0, equals);
  std::string keyName;
  if (equals != std::string::npos) {
    const std::size_t second = line.find('=', equals + 1);
    // Only the text up to a second '=' is the key name: "Jump=Space=X" binds Space.
    keyName = line.substr(equals + 1, second == std::string::npos ? std::string::npos : second - equals - 1);
  }
  const int slot = ActionOfName(actionName);
  const int k = KeyOfName(keyName);
  // "Jump=" unbinds Jump, leaving its key as kNone. "Jump=Banana" fails because that key name is
  // unknown.
  const bool unbinds = equals != std::string::npos && keyName.empty();
  if (slot < 0 || (k == key::kNone && !unbinds)) return false;
  actionKey[slot] = k;
  return true;
}

bool InputSystem::SaveBindings(const std::string& path, std::string& error) const {
  std::string text;
  for (int slot = 0; slot < kActionCount; ++slot)
    if (kActionNames[slot]) text += std::string(kActionNames[slot]) + "=" + NameOfKey(actionKey[slot]) + "\n";
  return platform::WriteFileSafely(path, text.data(), text.size(), error);
}

int InputSystem::BindAction(int slot, int k) {
  // The nameless crouch slot and out-of-range slots cannot be bound, and return -1.
  if (slot < 0 || slot >= kActionCount || !kActionNames[slot]) return -1;
  int displaced = -1;
  for (int other = 0; other < kActionCount; ++other)
    if (other != slot && k != key::kNone && actionKey[other] == k) displaced = other;
  if (displaced >= 0) actionKey[displaced] = key::kNone;
  actionKey[slot] = k;
  ReattachCommandCodes();
  return displaced;
}

void InputSystem::RestoreShippedBindings() {
  actionKey = kDefaultActionKeys;
  // Starting from the defaults keeps the crouch key, which the shipped lines cannot name.
  for (const char* line : kShippedBindings) ApplyBinding(line);
  ReattachCommandCodes();
}

void InputSystem::ReattachCommandCodes() {
  // Bindings changed while the game runs: the codes follow them at once rather than next start.
  commandOnPress.fill(0);
  AttachCommandCodes();
}

void InputSystem::AttachCommandCodes() {
  // Later entries replace earlier ones on the same key: binding FirePrimary to V makes V fire.
  SetKeyCommand(key::kF12, command::kScreenshot);
  SetKeyCommand(key::kV, command::kToolKeyV);
  SetKeyCommand(key::kU, command::kToolKeyU);
  // An unbound action attaches nothing, since SetKeyCommand ignores kNone.
  SetActionCommand(kActionFirePrimary, command::kFirePrimary);
  SetActionCommand(kActionFireSecondary, command::kFireSecondary);
  SetActionCommand(kActionNextWeapon, command::kNextWeapon);
  SetActionCommand(kActionPrevWeapon, command::kPrevWeapon);
  SetActionCommand(kActionCrouch, command::kToggleCrouch);
  // These three come after the actions, so on F6, full stop and keypad plus the tool command wins
  // over any action bound there.
  SetKeyCommand(key::kF6, command::kToolKeyF6);
  SetKeyCommand(key::kPeriod, command::kToolKeyPeriod);
  SetKeyCommand(key::kNumpadPlus, command::kToolKeyNumpadPlus);
}

void InputSystem::Update(Console* console, KeyEventTarget& target) {
  if (!keyboard) return;
  keyboard->Poll();
  keyState = keyboard->State();
  if (!keyboard->TakeEvents(events)) {
    // The device was lost (the window lost the focus): take it back and skip this frame's events.
    keyboard->Acquire();
    keyState = keyboard->State();
    return;
  }
  // Keys already down while the console is open are hidden from IsKeyDown before this frame's
  // events are handled.
  HoldBackConsoleKeys(console);
  for (const platform::KeyboardDevice::Event& event : events) Dispatch(event, console, target);
  if (window)
    for (const platform::PadEvent& event : window->TakePadEvents()) DispatchPad(event, console, target);
  // This runs again after dispatch because a toggle may have opened the console this frame. A key
  // held now stays hidden until it is released, even if the console closes first.
  HoldBackConsoleKeys(console);
}

int InputSystem::KeyOfPadControl(platform::PadControl control, bool inPlay) const {
  using platform::PadControl;
  struct Layout {
    PadControl control;
    int action;   // in play, or -1
    int playKey;  // in play when there is no action
    int menuKey;
  };
  static constexpr Layout kLayout[] = {
      {PadControl::A, kActionJump, 0, key::kEnter},
      {PadControl::B, kActionJet, 0, key::kEscape},
      {PadControl::X, kActionPrevWeapon, 0, key::kN},
      {PadControl::Y, kActionNextWeapon, 0, key::kY},
      {PadControl::Back, -1, key::kEscape, key::kEscape},
      {PadControl::Start, -1, key::kP, key::kEnter},
      {PadControl::LeftStickButton, kActionDropJetpack, 0, 0},
      {PadControl::LeftShoulder, kActionAimUp, 0, 0},
      {PadControl::RightShoulder, kActionAimDown, 0, 0},
      {PadControl::DPadUp, kActionJump, 0, key::kUpArrow},
      {PadControl::DPadDown, kActionCrouch, 0, key::kDownArrow},
      {PadControl::DPadLeft, kActionMoveLeft, 0, key::kLeftArrow},
      {PadControl::DPadRight, kActionMoveRight, 0, key::kRightArrow},
      {PadControl::LeftStickLeft, kActionMoveLeft, 0, key::kLeftArrow},
      {PadControl::LeftStickRight, kActionMoveRight, 0, key::kRightArrow},
      {PadControl::LeftStickUp, kActionJump, 0, key::kUpArrow},
      {PadControl::LeftStickDown, kActionCrouch, 0, key::kDownArrow},
      {PadControl::RightStickUp, kActionAimUp, 0, key::kUpArrow},
      {PadControl::RightStickDown, kActionAimDown, 0, key::kDownArrow},
      {PadControl::LeftTrigger, kActionFireSecondary, 0, 0},
      {PadControl::RightTrigger, kActionFirePrimary, 0, 0},
  };
  for (const Layout& layout : kLayout) {
    if (layout.control != control) continue;
    // Outside play, the pad drives menus with fixed keys. In play it takes whatever key is
    // currently bound to the action, so rebinding Jump moves the A button with it.
    if (!inPlay) return layout.menuKey;
    // An unbound action gives kNone and a layout entry of 0 gives no key; DispatchPad drops both.
    return layout.action >= 0 ? ActionKey(layout.action) : layout.playKey;
  }
  return key::kNone;
}

void InputSystem::DispatchPad(const platform::PadEvent& event, Console* console, KeyEventTarget& target) {
  // padKey remembers which key each control pressed, so its release sends the same key even if
  // play started or ended in between.
  int& pressedKey = padKey[static_cast<int>(event.control)];
  if (event.pressed) {
    // The console is typed on the keyboard; the pad waits until it closes.
    if (pressedKey != key::kNone || (console && console->IsOpen())) return;
    pressedKey = KeyOfPadControl(event.control, target.AcceptsCommands());
    if (pressedKey <= key::kNone || pressedKey > key::kCount) {
      pressedKey = key::kNone;
      return;
    }
    const int scanCode = scanCodeOfKey[pressedKey];
    // padHeld counts controls per scan code. DPadLeft and LeftStickLeft both give the left arrow,
    // but only the first press sends a key-down, and only the last release sends the key-up.
    if (padHeld[scanCode]++ == 0) Dispatch({scanCode, true}, console, target);
    return;
  }
  if (pressedKey == key::kNone) return;
  const int scanCode = scanCodeOfKey[pressedKey];
  pressedKey = key::kNone;
  if (--padHeld[scanCode] == 0) Dispatch({scanCode, false}, console, target);
}

void InputSystem::HoldBackConsoleKeys(const Console* console) {
  const bool typing = console && console->IsOpen();
  for (int k = 1; k <= key::kCount; ++k) {
    const int scanCode = scanCodeOfKey[k];
    if ((keyState[scanCode] & platform::KeyboardDevice::kKeyDownBit) == 0)
      heldBack[scanCode] = false;
    else if (typing && IsConsoleKey(k))
      heldBack[scanCode] = true;
  }
}

void InputSystem::Dispatch(const platform::KeyboardDevice::Event& event, Console* console, KeyEventTarget& target) {
  // Only scan codes 0 to 255 have a key number; any other event is dropped.
  if (event.scanCode < 0 || event.scanCode > 255) return;
  const int k = keyOfScanCode[event.scanCode];
  if (!event.pressed) {
    // Key-ups always reach the target, even for presses the console took.
    target.HandleKeyUp(k);
    return;
  }
  const bool consoleOpen = console && console->IsOpen();
  // The grave accent toggles the console whether or not it is open and whether or not the target
  // takes commands.
  if (k == key::kGrave) {
    if (console) console->Toggle();
  } else if (consoleOpen && IsConsoleTypingKey(k)) {
    console->HandleKey(k);
  } else if (commandOnPress[event.scanCode] != 0 && target.AcceptsCommands() && !(consoleOpen && IsShiftKey(k))) {
    // A Shift typed for a capital must not also switch weapons.
    target.HandleCommand(commandOnPress[event.scanCode]);
  } else {
    target.HandleMenuKey(k);
  }
}

bool InputSystem::IsKeyDown(int k) const {
  if (k <= key::kNone || k > key::kCount) return false;
  const int scanCode = scanCodeOfKey[k];
  // A pad hold counts as the key being down, and a held-back key reads as up either way.
  const bool down = (keyState[scanCode] & platform::KeyboardDevice::kKeyDownBit) != 0 || padHeld[scanCode] > 0;
  return down && !heldBack[scanCode];
}

bool InputSystem::IsActionDown(int slot) const {
  if (slot < 0 || slot >= kActionCount) return false;
  return IsKeyDown(actionKey[slot]);
}

void InputSystem::SetKeyCommand(int k, int code) {
  if (k <= key::kNone || k > key::kCount) return;
  commandOnPress[scanCodeOfKey[k]] = code;
}

void InputSystem::SetActionCommand(int slot, int code) {
  if (slot < 0 || slot >= kActionCount) return;
  SetKeyCommand(actionKey[slot], code);
}

int InputSystem::ActionKey(int slot) const { return slot >= 0 && slot < kActionCount ? actionKey[slot] : key::kNone; }

int InputSystem::CommandOfKey(int k) const {
  // Returns 0 for a key with no command or a key outside the range.
  return k > key::kNone && k <= key::kCount ? commandOnPress[scanCodeOfKey[k]] : 0;
}

int InputSystem::KeyOfScanCode(int scanCode) const {
  return scanCode >= 0 && scanCode < 256 ? keyOfScanCode[scanCode] : key::kNone;
}

int InputSystem::ScanCodeOfKey(int k) const { return k >= 0 && k <= key::kCount ? scanCodeOfKey[k] : 0; }

int InputSystem::KeyOfName(const std::string& name) const {
  const auto found = keyNames.find(name);
  return found == keyNames.end() ? key::kNone : found->second;
}

std::string InputSystem::NameOfKey(int k) const {
  // Enter has two names, "Enter" and "Return", and this line fixes the one that is written to
  // file.
  if (k == key::kEnter) return "Enter";
  for (const auto& [name, number] : keyNames)
    if (number == k) return name;
  // Keys missing from keyNames give an empty string.
  return {};
}

const char* InputSystem::ActionName(int slot) {
  return slot >= 0 && slot < kActionCount ? kActionNames[slot] : nullptr;
}

int InputSystem::ActionOfName(const std::string& name) const {
  const auto found = actionNames.find(name);
  return found == actionNames.end() ? -1 : found->second;
}
