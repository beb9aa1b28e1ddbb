// WAV files, converted to the device's frames when accepted, as the sound system does.
#include <string>
#include <vector>

#include "sound/wave_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WaveFile wave;
  std::string error;
  if (wave.Read(std::vector<std::uint8_t>(data, data + size), error)) wave.DeviceFrames();
  return 0;
}
