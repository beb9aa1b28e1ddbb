// The texture reader, under both its strict and its wide rules.
#include <string>

#include "render/tga.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (bool wide : {false, true}) {
    TgaRules rules;
    rules.wide = wide;
    TgaImage image;
    std::string reason;
    DecodeTga(data, size, rules, image, reason);
  }
  return 0;
}
