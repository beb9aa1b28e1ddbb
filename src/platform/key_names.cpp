/*
 * Maps the key names used in input scripts to SDL scancodes (called key codes here), and those
 * codes to the classic PC scan codes the game's key table uses. Named keys come from one table
 * searched in order. Letters and digits are computed from their position instead, because SDL
 * numbers A to Z, and 1 to 9 then 0, in unbroken runs.
 */
#include "platform/key_names.h"

#include <SDL.h>

#include <array>
#include <string>

namespace platform {
namespace {

// One named key: its script name, its SDL scancode and its classic scan code. A scancode may
// appear under more than one name, as Return does, with the same scan code each time.
struct KnownKey {
  const char* name;
  SDL_Scancode keyCode;
  int scanCode;
};

// Letters and digits follow the same pattern and are filled in below.
constexpr KnownKey kNamedKeys[] = {
    {"UpArrow", SDL_SCANCODE_UP, 200},        {"DownArrow", SDL_SCANCODE_DOWN, 208},
    {"LeftArrow", SDL_SCANCODE_LEFT, 203},    {"RightArrow", SDL_SCANCODE_RIGHT, 205},
    {"Space", SDL_SCANCODE_SPACE, 57},        {"Escape", SDL_SCANCODE_ESCAPE, 1},
    {"Enter", SDL_SCANCODE_RETURN, 28},       {"Return", SDL_SCANCODE_RETURN, 28},
    {"RightCtrl", SDL_SCANCODE_RCTRL, 157},   {"LeftCtrl", SDL_SCANCODE_LCTRL, 29},
    {"LeftShift", SDL_SCANCODE_LSHIFT, 42},   {"RightShift", SDL_SCANCODE_RSHIFT, 54},
    {"RightAlt", SDL_SCANCODE_RALT, 184},     {"LeftAlt", SDL_SCANCODE_LALT, 56},
    {"F1", SDL_SCANCODE_F1, 59},              {"F2", SDL_SCANCODE_F2, 60},
    {"F3", SDL_SCANCODE_F3, 61},              {"F4", SDL_SCANCODE_F4, 62},
    {"F5", SDL_SCANCODE_F5, 63},              {"F6", SDL_SCANCODE_F6, 64},
    {"F7", SDL_SCANCODE_F7, 65},              {"F8", SDL_SCANCODE_F8, 66},
    {"F9", SDL_SCANCODE_F9, 67},              {"F10", SDL_SCANCODE_F10, 68},
    {"F11", SDL_SCANCODE_F11, 87},            {"F12", SDL_SCANCODE_F12, 88},
    {"Tab", SDL_SCANCODE_TAB, 15},            {"Period", SDL_SCANCODE_PERIOD, 52},
    {"NumpadPlus", SDL_SCANCODE_KP_PLUS, 78}, {"Grave", SDL_SCANCODE_GRAVE, 41},
    {"Backspace", SDL_SCANCODE_BACKSPACE, 14},
    {"Numpad0", SDL_SCANCODE_KP_0, 82},       {"Numpad1", SDL_SCANCODE_KP_1, 79},
    {"Numpad2", SDL_SCANCODE_KP_2, 80},       {"Numpad3", SDL_SCANCODE_KP_3, 81},
    {"Numpad4", SDL_SCANCODE_KP_4, 75},       {"Numpad5", SDL_SCANCODE_KP_5, 76},
    {"Numpad6", SDL_SCANCODE_KP_6, 77},       {"Numpad7", SDL_SCANCODE_KP_7, 71},
    {"Numpad8", SDL_SCANCODE_KP_8, 72},       {"Numpad9", SDL_SCANCODE_KP_9, 73},
};

// Scan codes of the letters A to Z, and of the digits 1 to 9 then 0 (the keyboard's row order).
constexpr std::array<int, 26> kLetterScanCodes = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                                  49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};
// Indexed by the distance from SDL_SCANCODE_1, so "1" takes 2 and "0", last in SDL's run, takes
// 11.
constexpr std::array<int, 10> kDigitScanCodes = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

}  // namespace

// Named keys are checked before the letter and digit rules, and names match case-sensitively: "C"
// gives SDL_SCANCODE_A + 2, while "c" gives -1.
int KeyCodeOfName(const std::string& name) {
  for (const KnownKey& key : kNamedKeys)
    if (name == key.name) return key.keyCode;
  if (name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z') return SDL_SCANCODE_A + (name[0] - 'A');
  if (name.size() == 1 && name[0] >= '1' && name[0] <= '9') return SDL_SCANCODE_1 + (name[0] - '1');
  if (name == "0") return SDL_SCANCODE_0;
  return -1;
}

// The table is searched first, so Return's two entries both answer 28. SDL_SCANCODE_C then reaches
// the letter table at index 2 and gives 46. A code outside every range, -1 included, gives 0.
int ScanCodeOfKeyCode(int keyCode) {
  for (const KnownKey& key : kNamedKeys)
    if (keyCode == key.keyCode) return key.scanCode;
  if (keyCode >= SDL_SCANCODE_A && keyCode <= SDL_SCANCODE_Z) return kLetterScanCodes[keyCode - SDL_SCANCODE_A];
  if (keyCode >= SDL_SCANCODE_1 && keyCode <= SDL_SCANCODE_0) return kDigitScanCodes[keyCode - SDL_SCANCODE_1];
  return 0;
}

}  // namespace platform
