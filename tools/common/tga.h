#pragma once

#include <cstdint>
#include <vector>

namespace content {

// Straight (not premultiplied) 8-bit RGBA pixels, rows from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Uncompressed 32-bit true-colour TGA, no identification field, rows bottom first:
// the only layout the game's loader reads.
std::vector<std::uint8_t> EncodeTga(const Pixels& pixels);

}  // namespace content
