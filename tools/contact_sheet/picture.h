#pragma once
#include <cstdint>
#include <string>
#include <vector>

// An RGB picture, top row first, three bytes a pixel.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;

  // Rows first to last - 1, clamped to the picture.
  Picture Rows(int first, int last) const;
  // Puts another picture of the same width below this one; false when the widths differ.
  bool Append(const Picture& below);
};

// Reads a 24-bit TGA screenshot as the renderer writes it; false when it cannot.
bool ReadScreenshot(const std::string& path, Picture& picture);

// Writes the picture as a PNG; false, with nothing left behind, when it cannot.
bool WritePng(const std::string& path, const Picture& picture);
