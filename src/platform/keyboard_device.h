#pragma once
#include <array>
#include <cstdint>
#include <vector>

#include "platform/window.h"

namespace platform {

// The keyboard as the game reads it: a full key state and a small buffer of press and release
// events, both by classic PC scan code (1 Escape ... 200 up arrow, the extended keys at 128 + code).
// The state is kept from the events themselves, so pushed (scripted) events count like typed ones.
class KeyboardDevice {
 public:
  static constexpr int kBufferSize = 8;
  static constexpr int kKeyStateSize = 256;
  static constexpr std::uint8_t kKeyDownBit = 0x80;

  struct Event {
    int scanCode;
    bool pressed;
  };

  // A null window gives a device that only sees what Feed and LoseFocus give it.
  explicit KeyboardDevice(Window* window);

  // Takes the window's key events and focus changes gathered since the last frame.
  void Poll();
  // Starts (again) to deliver input; the state starts with every key up.
  bool Acquire();
  void Unacquire();
  bool IsAcquired() const { return acquired; }

  // The key state, bit 7 set for a key held down.
  const std::array<std::uint8_t, kKeyStateSize>& State() const { return state; }
  // This frame's buffered events in order, at most kBufferSize; false when the device was lost
  // (the focus went away) and must be acquired again.
  bool TakeEvents(std::vector<Event>& events);

  // What Poll does with the window's events; tests and replays call these directly.
  void Feed(const std::vector<RawKeyEvent>& rawEvents);
  void LoseFocus();

 private:
  Window* window;
  bool acquired = false;
  std::array<std::uint8_t, kKeyStateSize> state{};
  std::vector<Event> buffer;
};

// The scan code of a system key code, also for keys the game has no number for; 0 when the
// key has no classic scan code at all.
int DeviceScanCode(int keyCode);

}  // namespace platform
