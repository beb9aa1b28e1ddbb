#pragma once
#include <vector>

struct SDL_Window;

namespace platform {

// Gives the window its icon from PNG files' bytes, one file a size drawn; the window keeps the
// system's own when none decodes.
void SetWindowIcon(SDL_Window* window, const std::vector<std::vector<unsigned char>>& pngs);

}  // namespace platform
