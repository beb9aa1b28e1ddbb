// A picture's header alone must not make a reader reserve memory for pixels the file does not
// hold. This program counts the largest single allocation, so it replaces operator new.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <string>

#include "platform/soft_image.h"
#include "render/tga.h"

namespace {
std::size_t largestAllocation = 0;
}  // namespace

void* operator new(std::size_t size) {
  if (size > largestAllocation) largestAllocation = size;
  if (void* memory = std::malloc(size ? size : 1)) return memory;
  throw std::bad_alloc();
}
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }

namespace {

// An 18-byte header for a run-length true-colour picture of the largest size, and a few bytes.
std::string HugeRunLengthHeader(int bits) {
  std::string header(18, '\0');
  header[2] = 10;
  header[12] = header[14] = 0x00;
  header[13] = header[15] = 0x10;  // 4096 x 4096
  header[16] = static_cast<char>(bits);
  return header + std::string("\x80\x01\x02\x03\x04", 5);
}

TEST(TgaAllocation, AHeaderAloneReservesNoPixels) {
  for (int bits : {24, 32}) {
    const std::string file = HugeRunLengthHeader(bits);
    const auto* data = reinterpret_cast<const std::uint8_t*>(file.data());
    std::string reason;

    largestAllocation = 0;
    TgaImage image;
    TgaRules wide;
    wide.wide = true;
    EXPECT_FALSE(DecodeTga(data, file.size(), wide, image, reason));
    EXPECT_LT(largestAllocation, 1u << 16) << bits << " bits, wide TGA rules";

    largestAllocation = 0;
    platform::SoftImage soft;
    EXPECT_FALSE(platform::DecodeSoftImage(data, file.size(), soft, reason));
    EXPECT_LT(largestAllocation, 1u << 16) << bits << " bits, software device";
  }
}

}  // namespace
