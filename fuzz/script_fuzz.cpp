// Timed input scripts (--script).
#include "fuzz_support.h"
#include "platform/script.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  platform::Script script;
  std::string error;
  // Parses from memory under a file name, and both the error and the result are ignored.
  script.Parse(fuzz::AsText(data, size), "fuzz.txt", error);
  return 0;
}
