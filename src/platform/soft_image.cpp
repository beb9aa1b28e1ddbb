#include "platform/soft_image.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace platform {
namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr int kUncompressedTrueColour = 2;
constexpr int kRunLengthTrueColour = 10;
constexpr int kRightToLeft = 0x10;
constexpr int kTopRowFirst = 0x20;

// One stored pixel, little-endian B, G, R (, A) or a 16-bit A1R5G5B5 word, to ARGB.
std::uint32_t ToArgb(const std::uint8_t* p, int bytesPerPixel, bool sixteenBitAlpha) {
  if (bytesPerPixel == 2) {
    const unsigned word = p[0] | p[1] << 8;
    // Five bits widen to eight by repeating the top bits, so 31 becomes 255.
    auto widen = [](unsigned five) { return (five << 3) | (five >> 2); };
    const std::uint32_t alpha = !sixteenBitAlpha || (word & 0x8000) ? 0xFFu : 0u;
    return alpha << 24 | widen((word >> 10) & 31) << 16 | widen((word >> 5) & 31) << 8 | widen(word & 31);
  }
  const std::uint32_t alpha = bytesPerPixel == 4 ? p[3] : 0xFFu;
  return alpha << 24 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[1]} << 8 | p[0];
}

// Packets: a header byte whose top bit marks one pixel repeated, then 1 to 128 pixels. A packet
// that runs past the image or past the data refuses the file.
bool DecodeRunLength(const std::uint8_t* data, std::size_t size, std::size_t offset, int bytesPerPixel,
                     bool sixteenBitAlpha, std::vector<std::uint32_t>& texels) {
  const std::size_t pixelSize = static_cast<std::size_t>(bytesPerPixel);
  std::size_t written = 0;
  while (written < texels.size()) {
    if (offset >= size) return false;
    const std::uint8_t packet = data[offset++];
    const std::size_t count = (packet & 0x7Fu) + 1u;
    if (count > texels.size() - written) return false;
    if (packet & 0x80) {
      if (pixelSize > size - offset) return false;
      std::fill_n(texels.begin() + static_cast<std::ptrdiff_t>(written), count,
                  ToArgb(data + offset, bytesPerPixel, sixteenBitAlpha));
      offset += pixelSize;
    } else {
      if (count * pixelSize > size - offset) return false;
      for (std::size_t i = 0; i < count; ++i, offset += pixelSize)
        texels[written + i] = ToArgb(data + offset, bytesPerPixel, sixteenBitAlpha);
    }
    written += count;
  }
  return true;
}

}  // namespace

bool DecodeSoftImage(const std::uint8_t* data, std::size_t size, SoftImage& image, std::string& reason) {
  if (!data || size < kHeaderSize) {
    reason = "shorter than a TGA header";
    return false;
  }
  const std::size_t idLength = data[0];
  const int colourMapType = data[1];
  const int imageType = data[2];
  const int width = data[12] | data[13] << 8;
  const int height = data[14] | data[15] << 8;
  const int bitsPerPixel = data[16];
  const int descriptor = data[17];

  if (colourMapType != 0) {
    reason = "has a colour map";
    return false;
  }
  if (imageType != kUncompressedTrueColour && imageType != kRunLengthTrueColour) {
    reason = "image type " + std::to_string(imageType) + " is not true colour, plain or run-length";
    return false;
  }
  if (bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) {
    reason = std::to_string(bitsPerPixel) + " bits a pixel, not 16, 24 or 32";
    return false;
  }
  if (width < 1 || height < 1 || width > kMaxSoftImageSide || height > kMaxSoftImageSide) {
    reason = std::to_string(width) + " x " + std::to_string(height) + " is not a size we take";
    return false;
  }
  const int bytesPerPixel = bitsPerPixel / 8;
  // A 16-bit picture carries alpha only when its descriptor claims the one attribute bit.
  const bool sixteenBitAlpha = bitsPerPixel == 16 && (descriptor & 0x0F) == 1;

  const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t offset = kHeaderSize + idLength;
  // Every pixel takes at least one byte of the file (a full run costs a header byte and one
  // pixel per 128), so a header cannot make us allocate far beyond what the data could fill.
  const std::size_t available = offset <= size ? size - offset : 0;
  const std::size_t needed = imageType == kUncompressedTrueColour
                                 ? pixelCount * static_cast<std::size_t>(bytesPerPixel)
                                 : (pixelCount + 127) / 128 * (1u + static_cast<std::size_t>(bytesPerPixel));
  if (offset > size || needed > available) {
    reason = "the data is shorter than its " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return false;
  }

  std::vector<std::uint32_t> stored(pixelCount);
  if (imageType == kRunLengthTrueColour) {
    if (!DecodeRunLength(data, size, offset, bytesPerPixel, sixteenBitAlpha, stored)) {
      reason = "the run-length data is cut short or runs past the image";
      return false;
    }
  } else {
    const std::uint8_t* p = data + offset;
    for (std::size_t i = 0; i < pixelCount; ++i, p += bytesPerPixel)
      stored[i] = ToArgb(p, bytesPerPixel, sixteenBitAlpha);
  }

  // The file's natural order is bottom row first, left to right; the flags turn either round.
  image.texels.resize(pixelCount);
  const bool topFirst = descriptor & kTopRowFirst;
  const bool rightToLeft = descriptor & kRightToLeft;
  for (int row = 0; row < height; ++row) {
    const std::uint32_t* source = stored.data() + static_cast<std::size_t>(topFirst ? row : height - 1 - row) * width;
    std::uint32_t* target = image.texels.data() + static_cast<std::size_t>(row) * width;
    if (rightToLeft)
      std::reverse_copy(source, source + width, target);
    else
      std::copy(source, source + width, target);
  }
  image.width = width;
  image.height = height;
  return true;
}

bool ReadSoftImage(const std::string& nativePath, SoftImage& image, std::string& reason) {
  std::FILE* file = std::fopen(nativePath.c_str(), "rb");
  if (!file) {
    reason = std::strerror(errno);
    return false;
  }
  std::vector<std::uint8_t> bytes(kHeaderSize);
  if (std::fread(bytes.data(), 1, kHeaderSize, file) != kHeaderSize) {
    std::fclose(file);
    reason = "shorter than a TGA header";
    return false;
  }
  // Read no more than the header's picture could need at worst (every pixel its own packet),
  // and that is bounded by the largest side allowed; the decoder checks the rest.
  const std::size_t width = std::min<std::size_t>(bytes[12] | bytes[13] << 8, kMaxSoftImageSide);
  const std::size_t height = std::min<std::size_t>(bytes[14] | bytes[15] << 8, kMaxSoftImageSide);
  const std::size_t limit = kHeaderSize + bytes[0] + width * height * 5;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while (bytes.size() < limit && (got = std::fread(chunk, 1, std::min(sizeof chunk, limit - bytes.size()), file)) > 0)
    bytes.insert(bytes.end(), chunk, chunk + got);
  std::fclose(file);
  return DecodeSoftImage(bytes.data(), bytes.size(), image, reason);
}

}  // namespace platform
