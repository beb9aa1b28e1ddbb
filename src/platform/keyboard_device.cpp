#include "platform/keyboard_device.h"

#include <SDL.h>

#include "platform/key_names.h"

namespace platform {
namespace {

struct ExtraKey {
  SDL_Scancode keyCode;
  int scanCode;
};

// Keys the game has no number for still have scan codes; they reach the game as key 0.
constexpr ExtraKey kExtraKeys[] = {
    {SDL_SCANCODE_MINUS, 12},          {SDL_SCANCODE_EQUALS, 13},       {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27},   {SDL_SCANCODE_SEMICOLON, 39},    {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_BACKSLASH, 43},      {SDL_SCANCODE_COMMA, 51},        {SDL_SCANCODE_SLASH, 53},
    {SDL_SCANCODE_KP_MULTIPLY, 55},    {SDL_SCANCODE_CAPSLOCK, 58},     {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},     {SDL_SCANCODE_KP_MINUS, 74},     {SDL_SCANCODE_KP_PERIOD, 83},
    {SDL_SCANCODE_NONUSBACKSLASH, 86}, {SDL_SCANCODE_KP_ENTER, 156},    {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_PRINTSCREEN, 183},   {SDL_SCANCODE_PAUSE, 197},       {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_PAGEUP, 201},        {SDL_SCANCODE_END, 207},         {SDL_SCANCODE_PAGEDOWN, 209},
    {SDL_SCANCODE_INSERT, 210},        {SDL_SCANCODE_DELETE, 211},      {SDL_SCANCODE_LGUI, 219},
    {SDL_SCANCODE_RGUI, 220},          {SDL_SCANCODE_APPLICATION, 221},
};

}  // namespace

int DeviceScanCode(int keyCode) {
  if (const int scanCode = ScanCodeOfKeyCode(keyCode)) return scanCode;
  for (const ExtraKey& key : kExtraKeys)
    if (key.keyCode == keyCode) return key.scanCode;
  return 0;
}

KeyboardDevice::KeyboardDevice(Window* window) : window(window) { buffer.reserve(kBufferSize); }

void KeyboardDevice::Poll() {
  if (!window) return;
  if (window->TakeFocusLost()) LoseFocus();
  Feed(window->TakeKeyEvents());
}

bool KeyboardDevice::Acquire() {
  // Key events come through the window's event queue, which needs SDL's event subsystem.
  if (window && SDL_WasInit(SDL_INIT_EVENTS) == 0) return false;
  if (!acquired) {
    // Whatever was held while the device was away is unknown; start with every key up.
    state.fill(0);
    buffer.clear();
  }
  acquired = true;
  return true;
}

void KeyboardDevice::Unacquire() {
  acquired = false;
  state.fill(0);
  buffer.clear();
}

bool KeyboardDevice::TakeEvents(std::vector<Event>& events) {
  events.clear();
  if (!acquired) return false;
  events.insert(events.end(), buffer.begin(), buffer.end());
  buffer.clear();
  return true;
}

void KeyboardDevice::Feed(const std::vector<RawKeyEvent>& rawEvents) {
  if (!acquired) return;
  for (const RawKeyEvent& raw : rawEvents) {
    const int scanCode = DeviceScanCode(raw.scancode);
    if (scanCode <= 0 || scanCode >= kKeyStateSize) continue;
    // The state follows every event; only the buffer is limited, and its surplus is lost.
    state[scanCode] = raw.pressed ? kKeyDownBit : 0;
    if (static_cast<int>(buffer.size()) < kBufferSize) buffer.push_back({scanCode, raw.pressed});
  }
}

void KeyboardDevice::LoseFocus() { Unacquire(); }

}  // namespace platform
