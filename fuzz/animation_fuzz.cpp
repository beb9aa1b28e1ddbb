// Body and arm animation files (.qfv).
#include "anim/skeleton_animation.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::AsFile(data, size, "Data/fuzz.qfv");
  if (std::FILE* file = std::fopen(path.c_str(), "rb")) {
    LowerAnimationSet body;
    body.read(file);
    // The same bytes are read as a body set and then, after rewinding to the start, as an arm set;
    // both results are ignored.
    std::rewind(file);
    UpperAnimationSet arms;
    arms.read(file);
    std::fclose(file);
  }
  return 0;
}
