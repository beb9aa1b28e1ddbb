// The sound table (QFsnd.stb), without a sound device.
#include "fuzz_support.h"
#include "sound/sound.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = fuzz::AsFile(data, size, "Data/fuzz.stb");
  SoundSystem sound(nullptr);
  sound.loadSoundTable(path);
  return 0;
}
