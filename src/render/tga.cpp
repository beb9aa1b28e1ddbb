#include "render/tga.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr int kUncompressedTrueColour = 2;
constexpr int kRunLengthTrueColour = 10;
constexpr int kTopRowFirst = 0x20;

bool IsAllowedStrictSide(int side) {
  for (int allowed = 2; allowed <= 512; allowed *= 2)
    if (side == allowed) return true;
  return false;
}

// Runs of packets: a header byte with the top bit for a repeated pixel, then 1 to 128 pixels.
bool DecodeRunLength(const std::uint8_t* data, std::size_t size, std::size_t offset, std::size_t pixelCount,
                     int bytesPerPixel, std::vector<std::uint8_t>& pixels) {
  std::size_t written = 0;
  const std::size_t pixelSize = static_cast<std::size_t>(bytesPerPixel);
  while (written < pixelCount) {
    if (offset >= size) return false;
    const std::uint8_t packet = data[offset++];
    const std::size_t count = (packet & 0x7F) + 1u;
    if (count > pixelCount - written) return false;
    if (packet & 0x80) {
      if (pixelSize > size - offset) return false;
      for (std::size_t i = 0; i < count; ++i)
        std::copy(data + offset, data + offset + pixelSize, pixels.begin() + (written + i) * pixelSize);
      offset += pixelSize;
    } else {
      if (count * pixelSize > size - offset) return false;
      std::copy(data + offset, data + offset + count * pixelSize, pixels.begin() + written * pixelSize);
      offset += count * pixelSize;
    }
    written += count;
  }
  return true;
}

}  // namespace

bool DecodeTga(const std::uint8_t* data, std::size_t size, const TgaRules& rules, TgaImage& image) {
  if (!data || size < kHeaderSize) return false;
  const int idLength = data[0];
  const int colourMapType = data[1];
  const int imageType = data[2];
  const int width = data[12] | data[13] << 8;
  const int height = data[14] | data[15] << 8;
  const int bitsPerPixel = data[16];
  const int descriptor = data[17];

  if (colourMapType != 0) return false;
  if (bitsPerPixel != 24 && bitsPerPixel != 32) return false;
  const bool runLength = rules.wide && imageType == kRunLengthTrueColour;
  if (imageType != kUncompressedTrueColour && !runLength) return false;
  if (rules.wide) {
    if (width < 1 || height < 1 || width > TgaRules::kMaxWideSide || height > TgaRules::kMaxWideSide) return false;
  } else if (!IsAllowedStrictSide(width) || !IsAllowedStrictSide(height)) {
    return false;
  }

  const int bytesPerPixel = bitsPerPixel / 8;
  const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t byteCount = pixelCount * static_cast<std::size_t>(bytesPerPixel);
  const std::size_t offset = kHeaderSize + (rules.wide ? static_cast<std::size_t>(idLength) : 0);
  // The sides are bounded above, so this is the largest allocation a header can ask for; an
  // uncompressed image must also be wholly present before anything is allocated.
  if (!runLength && (offset > size || byteCount > size - offset)) return false;

  std::vector<std::uint8_t> pixels(byteCount);
  if (runLength) {
    if (!DecodeRunLength(data, size, offset, pixelCount, bytesPerPixel, pixels)) return false;
  } else {
    std::copy(data + offset, data + offset + byteCount, pixels.begin());
  }
  for (std::size_t i = 0; i < byteCount; i += static_cast<std::size_t>(bytesPerPixel))
    std::swap(pixels[i], pixels[i + 2]);

  if (rules.wide && (descriptor & kTopRowFirst)) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(pixels.begin() + top * rowBytes, pixels.begin() + (top + 1) * rowBytes,
                       pixels.begin() + bottom * rowBytes);
  }
  image.width = width;
  image.height = height;
  image.bytesPerPixel = bytesPerPixel;
  image.pixels = std::move(pixels);
  return true;
}

bool ReadTgaFile(const std::string& nativePath, const TgaRules& rules, TgaImage& image) {
  std::FILE* file = std::fopen(nativePath.c_str(), "rb");
  if (!file) return false;
  // Read what the file holds, in pieces, never more than the largest picture the rules allow.
  const std::size_t limit =
      kHeaderSize + 255 + 2 * static_cast<std::size_t>(TgaRules::kMaxWideSide) * TgaRules::kMaxWideSide * 4;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() < limit)
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  return DecodeTga(bytes.data(), bytes.size(), rules, image);
}
