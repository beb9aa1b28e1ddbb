// The software device's picture reader.
#include <string>

#include "platform/soft_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::SoftImage image;
  std::string reason;
  // Decodes straight from the fuzzer's buffer with no file and no Application, and the result is
  // ignored.
  platform::DecodeSoftImage(data, size, image, reason);
  return 0;
}
