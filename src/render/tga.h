#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A decoded TGA picture: RGB or RGBA bytes per pixel, bottom row first.
struct TgaImage {
  int width = 0;
  int height = 0;
  int bytesPerPixel = 0;  // 3 or 4
  std::vector<std::uint8_t> pixels;
};

// What a reader accepts. The strict rules are the OpenGL textures': uncompressed true colour,
// pixels at offset 18 read bottom row first whatever the header says, every side a power of
// two from 2 to 512. The wide rules honour the identification field, the row order flag and
// run-length encoding, and take any side up to kMaxWideSide.
struct TgaRules {
  bool wide = false;
  static constexpr int kMaxWideSide = 4096;
};

// False, with the reason, for anything the rules refuse or the bytes do not hold; never reads
// past the data.
bool DecodeTga(const std::uint8_t* data, std::size_t size, const TgaRules& rules, TgaImage& image, std::string& reason);
bool ReadTgaFile(const std::string& nativePath, const TgaRules& rules, TgaImage& image, std::string& reason);
