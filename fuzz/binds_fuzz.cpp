// Key bindings (binds.cfg).
#include "fuzz_support.h"
#include "input/input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::AsFile(data, size, "Data/binds.cfg");
  // A fresh input system is made for each input, so no bindings carry over between inputs.
  InputSystem input(nullptr);
  input.LoadBindings(path);
  return 0;
}
