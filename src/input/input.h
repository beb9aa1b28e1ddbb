#pragma once
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/log.h"
#include "platform/gamepad.h"
#include "platform/keyboard_device.h"

class Console;

namespace platform {
class Window;
}

// Command codes: a key that carries one sends it to the running game (or its editor or animator).
namespace command {
constexpr int kFinish = 2;
constexpr int kScreenshot = 4;
constexpr int kFirePrimary = 5;
constexpr int kFireSecondary = 6;
constexpr int kToggleCrouch = 7;
constexpr int kNextWeapon = 8;
constexpr int kPrevWeapon = 9;
constexpr int kToolKeyV = 14;
constexpr int kToolKeyU = 18;
constexpr int kToolKeyF6 = 21;
constexpr int kOpenAnimator = 22;
constexpr int kOpenEditor = 23;
constexpr int kToolKeyPeriod = 24;
constexpr int kToolKeyNumpadPlus = 25;
}  // namespace command

// The game's key numbers (1 to 76); 0 is no key, and also what unknown keys arrive as.
namespace key {
constexpr int kNone = 0;
constexpr int kUpArrow = 1;
constexpr int kDownArrow = 2;
constexpr int kLeftArrow = 3;
constexpr int kRightArrow = 4;
constexpr int kSpace = 5;
constexpr int kEscape = 6;
constexpr int kEnter = 7;
constexpr int kRightCtrl = 8;
constexpr int kLeftCtrl = 9;
constexpr int kLeftShift = 10;
constexpr int kRightShift = 11;
constexpr int kRightAlt = 12;
constexpr int kLeftAlt = 13;
constexpr int kF1 = 14;
constexpr int kF5 = 18;
constexpr int kF6 = 19;
constexpr int kF11 = 24;
constexpr int kF12 = 25;
constexpr int kDigit0 = 26;
constexpr int kDigit9 = 35;
constexpr int kA = 36;
constexpr int kN = 49;
constexpr int kP = 51;
constexpr int kU = 56;
constexpr int kV = 57;
constexpr int kW = 58;
constexpr int kX = 59;
constexpr int kY = 60;
constexpr int kZ = 61;
constexpr int kTab = 62;
constexpr int kPeriod = 63;
constexpr int kNumpadPlus = 64;
constexpr int kNumpad0 = 65;
constexpr int kNumpad1 = 66;
constexpr int kGrave = 75;
constexpr int kBackspace = 76;
constexpr int kCount = 76;

constexpr bool IsLetter(int k) { return k >= kA && k <= kZ; }
constexpr bool IsDigit(int k) { return k >= kDigit0 && k <= kDigit9; }
}  // namespace key

// Action slots polled every frame for the player's soldier.
enum Action {
  kActionAimUp,
  kActionAimDown,
  kActionMoveLeft,
  kActionMoveRight,
  kActionJump,
  kActionFirePrimary,
  kActionFireSecondary,
  kActionNextWeapon,
  kActionPrevWeapon,
  kActionCrouch,  // has no name, so it cannot be rebound
  kActionJet,
  kActionDropJetpack,
  kActionCount
};

// Where the key presses the console does not take go.
class KeyEventTarget {
 public:
  virtual ~KeyEventTarget() = default;
  // A game exists and takes command codes (it does not while its quit prompt shows).
  virtual bool AcceptsCommands() const = 0;
  virtual void HandleCommand(int code) = 0;
  virtual void HandleMenuKey(int key) = 0;
  virtual void HandleKeyUp(int key) = 0;
};

// The keyboard in the game's terms: key numbers and names, bound actions, command codes,
// and the per-frame dispatch of key events.
class InputSystem {
 public:
  static constexpr const char* kBindingsPath = "Data\\binds.cfg";

  // A null window gives a device fed by hand (tests).
  // Lines about the keyboard device and ignored bindings go to log.
  explicit InputSystem(platform::Window* window, LogSink log = {});
  ~InputSystem();
  InputSystem(const InputSystem&) = delete;
  InputSystem& operator=(const InputSystem&) = delete;

  // Logs and acquires the keyboard; false (device released) when that fails.
  bool InitialiseDevice();
  // Reads action bindings ("Action=Key" lines); a missing file keeps the defaults.
  void LoadBindings(const std::string& path);
  // One line of the bindings file; false, with nothing changed, when it names no known action and key.
  // "Action=" with no key name leaves the action unbound.
  bool ApplyBinding(const std::string& line);
  // Every named action as "Action=Key" ("Action=" when unbound), through a temporary file.
  bool SaveBindings(const std::string& path, std::string& error) const;
  // Binds the action to the key and moves the command codes along; an action that held the key
  // before loses it. Returns that action's slot, or -1.
  int BindAction(int slot, int key);
  // The bindings the game ships with, command codes included.
  void RestoreShippedBindings();
  // The fixed command codes for keys and bound actions, attached once after the bindings.
  void AttachCommandCodes();

  // Reads the keyboard and the pad and dispatches this frame's events to the console or the target.
  void Update(Console* console, KeyEventTarget& target);
  // What a pad control stands for: in play the key of an action (so it follows rebinding) or
  // a fixed key (Back for Escape, Start for P); in the menus and the quit prompt a menu key.
  // 0 for nothing.
  int KeyOfPadControl(platform::PadControl control, bool inPlay) const;

  // A key the open console took counts as up until it is released and pressed again, so
  // typed text never moves, fires or drops anything.
  bool IsKeyDown(int key) const;
  // False for an unbound action.
  bool IsActionDown(int slot) const;
  void SetKeyCommand(int key, int code);
  // Nothing for an unbound action.
  void SetActionCommand(int slot, int code);

  int ActionKey(int slot) const;
  int CommandOfKey(int key) const;
  int KeyOfScanCode(int scanCode) const;
  int ScanCodeOfKey(int key) const;
  // Key number of a bindable key name ("UpArrow", "Return", "Q"), 0 when not one.
  int KeyOfName(const std::string& name) const;
  // Action slot of an action name, -1 when not one.
  int ActionOfName(const std::string& name) const;
  // The bindable name of a key ("Enter" rather than "Return"); empty for a key without one.
  std::string NameOfKey(int key) const;
  // The binding name of a slot; null for the crouch slot, which cannot be rebound.
  static const char* ActionName(int slot);

  // Null when the device could not be initialised.
  platform::KeyboardDevice* Device() { return keyboard.get(); }

 private:
  void ShutdownDevice();
  void ReattachCommandCodes();
  void Dispatch(const platform::KeyboardDevice::Event& event, Console* console, KeyEventTarget& target);
  // Marks the console's keys held while it is open; releases the marks of keys that are up.
  void HoldBackConsoleKeys(const Console* console);
  // A pad control pressed or let go, dispatched as the key it stands for.
  void DispatchPad(const platform::PadEvent& event, Console* console, KeyEventTarget& target);

  platform::Window* window;
  LogSink log;
  std::unique_ptr<platform::KeyboardDevice> keyboard;
  std::array<std::uint8_t, 256> keyState{};
  std::array<int, 256> commandOnPress{};
  std::array<bool, 256> heldBack{};
  std::array<int, 256> padHeld{};                        // pad controls holding each scan code
  std::array<int, platform::kPadControlCount> padKey{};  // the key each held control pressed
  std::array<int, key::kCount + 1> scanCodeOfKey{};
  std::array<int, 256> keyOfScanCode{};
  std::array<int, kActionCount> actionKey{};
  std::map<std::string, int> keyNames;
  std::map<std::string, int> actionNames;
  std::vector<platform::KeyboardDevice::Event> events;
};
