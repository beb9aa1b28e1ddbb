/*
 * Turns SDL controller reports into PadEvents, keeping a held flag for each PadControl and queuing
 * an event only when that flag changes. Buttons map one to one, while each listed axis drives up
 * to two opposite controls, with hysteresis between kReleaseAt and kPressAt. Axes with no
 * PadControl, the right stick's horizontal among them, are ignored. The caller drains the queue
 * with TakeEvents.
 */
#include "platform/gamepad.h"

#include <SDL.h>

namespace platform {

// Button numbers without a PadControl are ignored.
void PadReader::Button(int button, bool pressed) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A:
      return Set(PadControl::A, pressed);
    case SDL_CONTROLLER_BUTTON_B:
      return Set(PadControl::B, pressed);
    case SDL_CONTROLLER_BUTTON_X:
      return Set(PadControl::X, pressed);
    case SDL_CONTROLLER_BUTTON_Y:
      return Set(PadControl::Y, pressed);
    case SDL_CONTROLLER_BUTTON_BACK:
      return Set(PadControl::Back, pressed);
    case SDL_CONTROLLER_BUTTON_START:
      return Set(PadControl::Start, pressed);
    case SDL_CONTROLLER_BUTTON_LEFTSTICK:
      return Set(PadControl::LeftStickButton, pressed);
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK:
      return Set(PadControl::RightStickButton, pressed);
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER:
      return Set(PadControl::LeftShoulder, pressed);
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER:
      return Set(PadControl::RightShoulder, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Set(PadControl::DPadUp, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Set(PadControl::DPadDown, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Set(PadControl::DPadLeft, pressed);
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Set(PadControl::DPadRight, pressed);
    default:
      return;
  }
}

void PadReader::Axis(int axis, int value) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
      // The value and its negation go to the two opposite directions, so only one can pass
      // kPressAt; a LEFTX of 20000 presses LeftStickRight and releases LeftStickLeft, which
      // receives -20000.
      SetAxisDirection(PadControl::LeftStickLeft, -value);
      SetAxisDirection(PadControl::LeftStickRight, value);
      return;
    case SDL_CONTROLLER_AXIS_LEFTY:
      // Down is positive on the pad.
      SetAxisDirection(PadControl::LeftStickUp, -value);
      SetAxisDirection(PadControl::LeftStickDown, value);
      return;
    case SDL_CONTROLLER_AXIS_RIGHTY:
      SetAxisDirection(PadControl::RightStickUp, -value);
      SetAxisDirection(PadControl::RightStickDown, value);
      return;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
      return SetAxisDirection(PadControl::LeftTrigger, value);
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
      return SetAxisDirection(PadControl::RightTrigger, value);
    default:
      return;
  }
}

void PadReader::ReleaseAll() {
  // Set skips controls that are already up, so only controls that were held produce release
  // events.
  for (int control = 0; control < kPadControlCount; ++control) Set(static_cast<PadControl>(control), false);
}

std::vector<PadEvent> PadReader::TakeEvents() {
  std::vector<PadEvent> taken;
  // Swapping hands over the events in the order they happened and leaves the queue empty for the
  // next reports.
  taken.swap(events);
  return taken;
}

void PadReader::Set(PadControl control, bool pressed) {
  bool& state = held[static_cast<int>(control)];
  // Repeated reports of an unchanged state add no event.
  if (state == pressed) return;
  state = pressed;
  events.push_back({control, pressed});
}

void PadReader::SetAxisDirection(PadControl control, int push) {
  // A push from kReleaseAt up to just below kPressAt changes nothing: after a press at 16000, a
  // push of 12000 stays held, and only a push below 8000 lets go.
  if (push >= kPressAt)
    Set(control, true);
  else if (push < kReleaseAt)
    Set(control, false);
}

int PadButtonOfName(const std::string& name) {
  const SDL_GameControllerButton button = SDL_GameControllerGetButtonFromString(name.c_str());
  // SDL's invalid value becomes -1; every other value is SDL's own button number.
  return button == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<int>(button);
}

int PadAxisOfName(const std::string& name) {
  const SDL_GameControllerAxis axis = SDL_GameControllerGetAxisFromString(name.c_str());
  return axis == SDL_CONTROLLER_AXIS_INVALID ? -1 : static_cast<int>(axis);
}

}  // namespace platform
