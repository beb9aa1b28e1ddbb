#pragma once
#include <array>
#include <string>
#include <vector>

namespace platform {

// A game controller's buttons, and its sticks and triggers as directions pushed well past
// their rest, so a pad reads as a set of keys that go down and up.
enum class PadControl : int {
  A,
  B,
  X,
  Y,
  Back,
  Start,
  LeftStickButton,
  RightStickButton,
  LeftShoulder,
  RightShoulder,
  DPadUp,
  DPadDown,
  DPadLeft,
  DPadRight,
  LeftStickLeft,
  LeftStickRight,
  LeftStickUp,
  LeftStickDown,
  RightStickUp,
  RightStickDown,
  LeftTrigger,
  RightTrigger,
  Count
};
constexpr int kPadControlCount = static_cast<int>(PadControl::Count);

struct PadEvent {
  PadControl control;
  bool pressed;
};

// Turns the controller's button and axis reports into PadEvents. Axes need pushing past
// kPressAt to count and must come back inside kReleaseAt to let go, so a stick resting near
// the line does not chatter.
class PadReader {
 public:
  static constexpr int kPressAt = 16000;
  static constexpr int kReleaseAt = 8000;

  // SDL's button number (SDL_GameControllerButton).
  void Button(int button, bool pressed);
  // SDL's axis number (SDL_GameControllerAxis) and its value, -32768 to 32767.
  void Axis(int axis, int value);
  // The pad went away: everything it held is let go.
  void ReleaseAll();
  std::vector<PadEvent> TakeEvents();

 private:
  void Set(PadControl control, bool pressed);
  void SetAxisDirection(PadControl control, int push);

  std::array<bool, kPadControlCount> held{};
  std::vector<PadEvent> events;
};

// SDL's own names for the pad's buttons ("a", "start", "dpup") and axes ("leftx",
// "righttrigger"), for scripts; -1 for anything else.
int PadButtonOfName(const std::string& name);
int PadAxisOfName(const std::string& name);

}  // namespace platform
