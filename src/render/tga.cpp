/*
 * Turns TGA bytes into a TgaImage of RGB or RGBA pixels, bottom row first, under the strict or
 * wide rules. DecodeTga first checks the 18-byte header against the rules and checks that the data
 * is long enough for the stated size. Only then does it allocate, copy or run-length decode the
 * pixels, reorder each pixel's colour bytes, and flip the rows if needed. ReadTgaFile reads a
 * whole file, up to a size limit, and hands the bytes to DecodeTga.
 */
#include "render/tga.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

namespace {

constexpr std::size_t kHeaderSize = 18;
constexpr int kUncompressedTrueColour = 2;
constexpr int kRunLengthTrueColour = 10;
// The descriptor bit that marks rows stored from the top down.
constexpr int kTopRowFirst = 0x20;

// Accepts only 2, 4, 8, …, 512, since allowed doubles from 2 up to 512.
bool IsAllowedStrictSide(int side) {
  for (int allowed = 2; allowed <= 512; allowed *= 2)
    if (side == allowed) return true;
  return false;
}

// Runs of packets: a header byte with the top bit for a repeated pixel, then 1 to 128 pixels.
bool DecodeRunLength(const std::uint8_t* data, std::size_t size, std::size_t offset, std::size_t pixelCount,
                     int bytesPerPixel, std::vector<std::uint8_t>& pixels) {
  // written counts pixels, not bytes. Every copy lands at written times the pixel size in the
  // output.
  std::size_t written = 0;
  const std::size_t pixelSize = static_cast<std::size_t>(bytesPerPixel);
  while (written < pixelCount) {
    if (offset >= size) return false;
    const std::uint8_t packet = data[offset++];
    // The low seven bits hold the count minus one. For example, header 0x83 is a repeated pixel
    // used 4 times, and 0x02 is 3 raw pixels following.
    const std::size_t count = (packet & 0x7F) + 1u;
    // A packet that would run past the last pixel of the image is refused rather than clipped.
    if (count > pixelCount - written) return false;
    if (packet & 0x80) {
      if (pixelSize > size - offset) return false;
      // A repeated packet stores its pixel once in the data, and that pixel is copied count times.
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

bool DecodeTga(const std::uint8_t* data, std::size_t size, const TgaRules& rules, TgaImage& image,
               std::string& reason) {
  if (!data || size < kHeaderSize) {
    reason = "shorter than a TGA header";
    return false;
  }
  const int idLength = data[0];
  const int colourMapType = data[1];
  const int imageType = data[2];
  // Width and height are little-endian 16-bit fields. For example, bytes 0x00, 0x02 give 512.
  const int width = data[12] | data[13] << 8;
  const int height = data[14] | data[15] << 8;
  const int bitsPerPixel = data[16];
  const int descriptor = data[17];

  if (colourMapType != 0) {
    reason = "has a colour map";
    return false;
  }
  if (bitsPerPixel != 24 && bitsPerPixel != 32) {
    reason = std::to_string(bitsPerPixel) + " bits a pixel, not 24 or 32";
    return false;
  }
  // Run-length data is taken only under the wide rules. Under the strict rules, type 10 falls to
  // the refusal below.
  const bool runLength = rules.wide && imageType == kRunLengthTrueColour;
  if (imageType != kUncompressedTrueColour && !runLength) {
    reason = "image type " + std::to_string(imageType) + " is not " +
             (rules.wide ? "true colour, plain or run-length" : "uncompressed true colour");
    return false;
  }
  if (rules.wide ? width < 1 || height < 1 || width > TgaRules::kMaxWideSide || height > TgaRules::kMaxWideSide
                 : !IsAllowedStrictSide(width) || !IsAllowedStrictSide(height)) {
    reason = std::to_string(width) + " x " + std::to_string(height) + " is not a size we take" +
             (rules.wide ? "" : " (sides must be powers of two from 2 to 512)");
    return false;
  }

  // The format check above allows only 24 or 32 bits, so this is 3 or 4.
  const int bytesPerPixel = bitsPerPixel / 8;
  // Both sides are at most 4096 under either rule set, so the largest byte count is 4096 × 4096 ×
  // 4, which fits comfortably in size_t.
  const std::size_t pixelCount = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
  const std::size_t byteCount = pixelCount * static_cast<std::size_t>(bytesPerPixel);
  // The identification field is skipped only under the wide rules. The strict rules always start
  // the pixels at byte 18.
  const std::size_t offset = kHeaderSize + (rules.wide ? static_cast<std::size_t>(idLength) : 0);
  // Nothing is allocated until the data could fill it: an uncompressed image must be wholly
  // present, and a run-length one needs a header byte and a pixel for every 128 pixels.
  const std::size_t available = offset <= size ? size - offset : 0;
  // The run-length minimum assumes each packet covers 128 pixels with one stored pixel. For
  // example, 200 pixels at 24 bits need 2 packets, so at least 2 × 4 = 8 bytes.
  const std::size_t needed =
      runLength ? (pixelCount + 127) / 128 * (1u + static_cast<std::size_t>(bytesPerPixel)) : byteCount;
  if (offset > size || needed > available) {
    reason = "the data is shorter than its " + std::to_string(width) + " x " + std::to_string(height) + " pixels";
    return false;
  }

  std::vector<std::uint8_t> pixels(byteCount);
  if (runLength) {
    if (!DecodeRunLength(data, size, offset, pixelCount, bytesPerPixel, pixels)) {
      reason = "the run-length data is cut short or runs past the image";
      return false;
    }
  } else {
    std::copy(data + offset, data + offset + byteCount, pixels.begin());
  }
  // TGA stores each pixel blue first. Swapping bytes 0 and 2 gives red, green, blue, with any
  // alpha byte left in place.
  for (std::size_t i = 0; i < byteCount; i += static_cast<std::size_t>(bytesPerPixel))
    std::swap(pixels[i], pixels[i + 2]);

  // A top-first image is flipped so the result is bottom row first, as TgaImage promises. For
  // example, with 3 rows, rows 0 and 2 swap and row 1 stays. The strict rules ignore this flag.
  if (rules.wide && (descriptor & kTopRowFirst)) {
    const std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(bytesPerPixel);
    for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(pixels.begin() + top * rowBytes, pixels.begin() + (top + 1) * rowBytes,
                       pixels.begin() + bottom * rowBytes);
  }
  // image is written only on success, so a refused file leaves the caller's image as it was.
  image.width = width;
  image.height = height;
  image.bytesPerPixel = bytesPerPixel;
  image.pixels = std::move(pixels);
  return true;
}

bool ReadTgaFile(const std::string& nativePath, const TgaRules& rules, TgaImage& image, std::string& reason) {
  std::FILE* file = std::fopen(nativePath.c_str(), "rb");
  if (!file) {
    // An open failure reports the system's reason text.
    reason = std::strerror(errno);
    return false;
  }
  // Read what the file holds, in pieces, never more than the largest picture the rules allow.
  const std::size_t limit =
      kHeaderSize + 255 + 2 * static_cast<std::size_t>(TgaRules::kMaxWideSide) * TgaRules::kMaxWideSide * 4;
  std::vector<std::uint8_t> bytes;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  // Reading stops once the collected bytes reach the limit. DecodeTga then judges whether what was
  // kept holds the picture.
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0 && bytes.size() < limit)
    bytes.insert(bytes.end(), chunk, chunk + got);
  const bool readError = std::ferror(file) != 0;
  std::fclose(file);
  if (readError) {
    reason = "cannot read the file";
    return false;
  }
  return DecodeTga(bytes.data(), bytes.size(), rules, image, reason);
}
