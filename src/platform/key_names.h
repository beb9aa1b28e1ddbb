#pragma once
#include <string>

namespace platform {

// The keys the game knows, by their names in input scripts ("UpArrow", "A", "F12", "Grave"...).
// Returns the system key code, or -1 for a name that is not a key.
int KeyCodeOfName(const std::string& name);

// The classic PC keyboard scan code (the numbering the game's key table is written in) of a
// system key code; 0 for keys the game does not know.
int ScanCodeOfKeyCode(int keyCode);

}  // namespace platform
