/*
 * Keeps screen pictures as packed top-down RGB rows, three bytes a pixel. ReadScreenshot loads
 * them from a TGA screenshot, Rows cuts a band out, Append stacks one picture under another, and
 * WritePng saves the result through libpng.
 */
#include "picture.h"

#include <png.h>

#include <algorithm>
#include <cstdio>

#include "platform/files.h"
#include "render/tga.h"

Picture Picture::Rows(int first, int last) const {
  // Clamping keeps 0 ≤ first ≤ last ≤ height: on a 600-row picture, Rows(0, 700) gives 600 rows
  // and Rows(500, 400) none.
  first = std::clamp(first, 0, height);
  last = std::clamp(last, first, height);
  Picture part;
  part.width = width;
  part.height = last - first;
  const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(width) * 3;
  part.rgb.assign(rgb.begin() + first * rowBytes, rgb.begin() + last * rowBytes);
  return part;
}

bool Picture::Append(const Picture& below) {
  // An empty picture takes the width of the first one appended; after that, widths must match.
  if (height > 0 && below.width != width) return false;
  width = below.width;
  height += below.height;
  rgb.insert(rgb.end(), below.rgb.begin(), below.rgb.end());
  return true;
}

bool ReadScreenshot(const std::string& path, Picture& picture) {
  TgaImage image;
  TgaRules rules;
  rules.wide = true;  // screenshots are 800 x 600, not a texture's power of two
  std::string reason;
  // Only three-byte pixels are taken; a four-byte image makes this fail.
  if (!ReadTgaFile(platform::NativePath(path), rules, image, reason) || image.bytesPerPixel != 3) return false;
  picture.width = image.width;
  picture.height = image.height;
  picture.rgb.resize(image.pixels.size());
  // The decoder keeps the file's bottom-first order; pictures read top-down.
  const std::size_t rowBytes = static_cast<std::size_t>(image.width) * 3;
  for (int row = 0; row < image.height; ++row)
    std::copy_n(image.pixels.begin() + static_cast<std::ptrdiff_t>((image.height - 1 - row) * rowBytes), rowBytes,
                picture.rgb.begin() + static_cast<std::ptrdiff_t>(row * rowBytes));
  return true;
}

bool WritePng(const std::string& path, const Picture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = PNG_FORMAT_RGB;
  // Checked before libpng is called, because it reads width * height * 3 bytes from the buffer.
  if (picture.width <= 0 || picture.height <= 0 ||
      picture.rgb.size() != static_cast<std::size_t>(picture.width) * picture.height * 3) {
    std::fprintf(stderr, "%s: the picture is empty or malformed\n", path.c_str());
    return false;
  }
  if (!png_image_write_to_file(&image, path.c_str(), 0, picture.rgb.data(), 0, nullptr)) {
    std::fprintf(stderr, "cannot write %s: %s\n", path.c_str(), image.message);
    // A partly written file is removed so no broken PNG is left behind.
    std::remove(path.c_str());
    png_image_free(&image);
    return false;
  }
  return true;
}
