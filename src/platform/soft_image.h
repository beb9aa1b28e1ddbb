#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {

// A picture as 32-bit ARGB words (alpha in the top byte), top row first.
struct SoftImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> texels;
};

// TGA true-colour pictures, uncompressed (type 2) or run-length encoded (type 10), at 16, 24
// or 32 bits, any side from 1 to kMaxSoftImageSide. The identification field and the row and
// column order flags are honoured. Anything else, and any file that does not hold all the
// pixels its header promises, is refused with the reason; nothing is read past the data.
constexpr int kMaxSoftImageSide = 4096;
bool DecodeSoftImage(const std::uint8_t* data, std::size_t size, SoftImage& image, std::string& reason);
bool ReadSoftImage(const std::string& nativePath, SoftImage& image, std::string& reason);

}  // namespace platform
