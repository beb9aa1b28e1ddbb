/*
 * Turns top-down RGBA Pixels into an uncompressed 32-bit TGA: an 18-byte header, then the rows in
 * reverse order.
 */
#include "tga.h"

namespace content {

std::vector<std::uint8_t> EncodeTga(const Pixels& pixels) {
  std::vector<std::uint8_t> out(18, 0);
  // Image type 2 is uncompressed true colour; width and height follow as little-endian 16-bit
  // values.
  out[2] = 2;
  out[12] = static_cast<std::uint8_t>(pixels.width & 0xff);
  out[13] = static_cast<std::uint8_t>(pixels.width >> 8);
  out[14] = static_cast<std::uint8_t>(pixels.height & 0xff);
  out[15] = static_cast<std::uint8_t>(pixels.height >> 8);
  out[16] = 32;
  out[17] = 8;  // eight alpha bits, origin bottom-left
  out.reserve(out.size() + pixels.rgba.size());
  for (int row = pixels.height - 1; row >= 0; --row) {
    for (int column = 0; column < pixels.width; ++column) {
      const std::uint8_t* p = &pixels.rgba[(static_cast<std::size_t>(row) * pixels.width + column) * 4];
      // TGA stores blue, green, red, alpha, so red and blue swap places.
      out.push_back(p[2]);
      out.push_back(p[1]);
      out.push_back(p[0]);
      out.push_back(p[3]);
    }
  }
  return out;
}

}  // namespace content
