/*
 * Checks that DecodeSoftImage turns TGA bytes into a width, a height and 0xAARRGGBB texels laid
 * out top row first. It covers 16, 24 and 32 bits, raw (type 2) and run-length (type 10) data, the
 * descriptor's order flags, sides up to 4096, and malformed files it must refuse. Pixel, Packet
 * and Repeat build the pixel data, and MakeTga and SolidTga from the shared fixture wrap it in a
 * file. Every decode goes through Decode, so each call also checks how a refusal is reported.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/soft_image.h"
#include "render_fixture.h"

namespace {

using platform::DecodeSoftImage;
using platform::SoftImage;

bool Decode(const std::string& bytes, SoftImage& image) {
  std::string reason;
  const bool decoded =
      DecodeSoftImage(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(), image, reason);
  // The check fails on success with a reason and on failure without one: a refusal must explain
  // itself, and a success must leave reason empty.
  EXPECT_NE(decoded, !reason.empty()) << "a refusal always says why: " << reason;
  return decoded;
}

// Adds one run-length packet header. Its top bit marks a run of one repeated pixel and its low
// seven bits hold the count minus one, so '\x80' is a run of 1, '\x84' a run of 5 and '\x03' a raw
// packet of 4.
std::string Packet(char header, const std::string& data) { return std::string(1, header) + data; }

std::string Repeat(const std::string& piece, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += piece;
  return out;
}

// A 2 x 2 picture stored bottom row first: bottom left red, bottom right green, top left blue,
// top right white; in each stored depth.
std::string Pixel(int bits, std::uint32_t argb) {
  // Each char cast keeps only the low byte of its shift, so 0xFFFF0000 gives a = r = 0xFF and g =
  // b = 0.
  const auto a = static_cast<char>(argb >> 24), r = static_cast<char>(argb >> 16), g = static_cast<char>(argb >> 8),
             b = static_cast<char>(argb);
  if (bits == 32) return {b, g, r, a};
  if (bits == 24) return {b, g, r};
  // Sixteen bits pack one alpha bit, set from 128 up, and the top five bits of red, green and
  // blue; kRed 0xFFFF0000 becomes 0x8000 | 31 << 10 = 0xFC00, stored low byte first as 0x00, 0xFC.
  const unsigned word = ((argb >> 24) >= 128 ? 0x8000u : 0u) | (((argb >> 19) & 31) << 10) |
                        (((argb >> 11) & 31) << 5) | ((argb >> 3) & 31);
  return {static_cast<char>(word & 0xFF), static_cast<char>(word >> 8)};
}

constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kWhite = 0xFFFFFFFFu;

TEST(SoftImage, ReadsEveryDepthAndEncodingTopRowFirst) {
  for (int bits : {16, 24, 32}) {
    const std::string stored = Pixel(bits, kRed) + Pixel(bits, kGreen) + Pixel(bits, kBlue) + Pixel(bits, kWhite);
    // Type 10: a raw packet of two, then a run of one blue and a raw white.
    const std::string runLength = std::string(1, '\x01') + Pixel(bits, kRed) + Pixel(bits, kGreen) +
                                  std::string(1, '\x80') + Pixel(bits, kBlue) + std::string(1, '\x00') +
                                  Pixel(bits, kWhite);
    // This value is passed as the descriptor, whose low bits declare how many alpha bits each
    // pixel carries; 24-bit pixels carry none.
    const int alphaBits = bits == 16 ? 1 : bits == 32 ? 8 : 0;
    for (const std::string& file :
         {MakeTga(2, 2, 2, bits, stored, alphaBits), MakeTga(10, 2, 2, bits, runLength, alphaBits)}) {
      SoftImage image;
      ASSERT_TRUE(Decode(file, image)) << bits << " bits, type " << int(file[2]);
      ASSERT_EQ(image.width, 2);
      ASSERT_EQ(image.height, 2);
      // The stored bottom row (red, green) and top row (blue, white) come out with the top row
      // first.
      EXPECT_EQ(image.texels, (std::vector<std::uint32_t>{kBlue, kWhite, kRed, kGreen})) << bits << " bits";
    }
  }
}

// Bit 0x20 marks rows stored top first, so the texels keep stored order. Bit 0x10 makes each row
// run right to left, so 0x18 both flips and mirrors, giving white, blue over green, red. The
// identification text before the pixels must be skipped.
TEST(SoftImage, HonoursIdentificationFieldAndOrderFlags) {
  const std::string stored = Pixel(32, kRed) + Pixel(32, kGreen) + Pixel(32, kBlue) + Pixel(32, kWhite);
  struct Case {
    int descriptor;
    std::vector<std::uint32_t> expected;
  };
  const Case cases[] = {
      {0x08, {kBlue, kWhite, kRed, kGreen}},
      {0x28, {kRed, kGreen, kBlue, kWhite}},  // top row first
      {0x18, {kWhite, kBlue, kGreen, kRed}},  // right to left
  };
  for (const Case& c : cases) {
    SoftImage image;
    ASSERT_TRUE(Decode(MakeTga(2, 2, 2, 32, stored, c.descriptor, 0, "made here"), image));
    EXPECT_EQ(image.texels, c.expected) << "descriptor " << c.descriptor;
  }
}

// Read low byte first, 0x001F is blue 31, which widens to 0xFF. With no alpha bits declared, the
// clear top bit is ignored and the pixel is opaque; with one alpha bit, the same clear bit gives
// alpha 0.
TEST(SoftImage, SixteenBitsWithoutAnAlphaBitAreOpaque) {
  SoftImage image;
  ASSERT_TRUE(Decode(MakeTga(2, 1, 1, 16, std::string("\x1F\x00", 2)), image));
  EXPECT_EQ(image.texels[0], 0xFF0000FFu);
  ASSERT_TRUE(Decode(MakeTga(2, 1, 1, 16, std::string("\x1F\x00", 2), 1), image));
  EXPECT_EQ(image.texels[0], 0x000000FFu);
}

// These sides are not powers of two, and 4096 is the widest accepted. The last texel holds the
// expected colour, so the whole area was filled.
TEST(SoftImage, AcceptsSidesTheOpenGLTexturesRefuse) {
  for (auto [width, height] : {std::pair{640, 480}, std::pair{1, 1}, std::pair{4096, 1}, std::pair{3, 4096}}) {
    SoftImage image;
    EXPECT_TRUE(Decode(SolidTga(width, height), image)) << width << " x " << height;
    EXPECT_EQ(image.texels.size(), static_cast<std::size_t>(width) * height);
    EXPECT_EQ(image.texels.back(), 0xFF302010u);
  }
}

TEST(SoftImage, RefusesMalformedFiles) {
  const std::string pixel = Pixel(24, kRed);
  const std::string twoByTwo = MakeTga(2, 2, 2, 24, Repeat(pixel, 4));
  struct Case {
    const char* what;
    std::string bytes;
  };
  // In the run-length cases of this 4-pixel image, '\x84' asks for 5 pixels and '\x04' brings 5
  // raw ones. '\x83' gets 2 of its 3 colour bytes, '\x03' gets 3 of 4 pixels, and '\x82' covers
  // only 3 of the 4.
  const Case cases[] = {
      {"empty", ""},
      {"header cut short", twoByTwo.substr(0, 17)},
      {"pixels cut short", twoByTwo.substr(0, twoByTwo.size() - 1)},
      {"zero width", MakeTga(2, 0, 2, 24, Repeat(pixel, 4))},
      {"zero height", MakeTga(2, 2, 0, 24, Repeat(pixel, 4))},
      {"wider than 4096", MakeTga(2, 4097, 1, 24, Repeat(pixel, 4097))},
      {"taller than 4096", MakeTga(2, 1, 4097, 24, Repeat(pixel, 4097))},
      {"colour-mapped", MakeTga(1, 2, 2, 24, Repeat(pixel, 4), 0, 1)},
      {"colour map on a true-colour image", MakeTga(2, 2, 2, 24, Repeat(pixel, 4), 0, 1)},
      {"grey", MakeTga(3, 2, 2, 24, Repeat(pixel, 4))},
      {"compressed grey", MakeTga(11, 2, 2, 24, Repeat(pixel, 4))},
      {"8 bits", MakeTga(2, 2, 2, 8, "abcd")},
      {"15 bits", MakeTga(2, 2, 2, 15, Repeat("ab", 4))},
      {"run longer than the image", MakeTga(10, 2, 2, 24, Packet('\x84', pixel))},
      {"raw packet longer than the image", MakeTga(10, 2, 2, 24, Packet('\x04', Repeat(pixel, 5)))},
      {"run data cut short", MakeTga(10, 2, 2, 24, Packet('\x83', pixel.substr(0, 2)))},
      {"raw packet data cut short", MakeTga(10, 2, 2, 24, Packet('\x03', Repeat(pixel, 3)))},
      {"packets end before the image", MakeTga(10, 2, 2, 24, Packet('\x82', pixel))},
      // Ten bytes cannot hold a 4096 x 4096 picture even in full runs: refused before allocating.
      {"huge header over a few bytes", MakeTga(10, 4096, 4096, 32, std::string(10, '\xFF'))},
  };
  for (const Case& c : cases) {
    SoftImage image;
    EXPECT_FALSE(Decode(c.bytes, image)) << c.what;
  }
  std::string idPastEnd = MakeTga(2, 1, 1, 24, pixel);
  // Byte 0 is the identification field's length, and 100 bytes reach past the end of this short
  // file.
  idPastEnd[0] = 100;
  SoftImage image;
  EXPECT_FALSE(Decode(idPastEnd, image)) << "identification field past the end";
}

}  // namespace
