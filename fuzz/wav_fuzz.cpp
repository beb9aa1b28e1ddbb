// WAV files, converted to the device's frames when accepted, and taken in their own channels
// as the sound system does.
#include <string>
#include <vector>

#include "sound/wave_file.h"

namespace {
constexpr std::size_t kLongestConverted = 1 << 16;  // the file's own frames: seconds of sound
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  WaveFile wave;
  std::string error;
  if (!wave.Read(std::vector<std::uint8_t>(data, data + size), error)) return 0;
  // A short header may declare minutes of sound, which converts to tens of megabytes of silence
  // at a few inputs a second. The conversion is the same for a short sound, so the fuzzer spends
  // its time on those; the reader's own limits were checked above either way.
  if (wave.FrameCount() > kLongestConverted) return 0;
  const std::vector<std::int16_t> frames = wave.DeviceFrames();
  const std::vector<std::int16_t> own = wave.TakeDeviceSamples();
  // Whichever way it is taken, the sound has the same number of frames.
  if (own.size() * 2 != frames.size() * wave.Format().channels) __builtin_trap();
  return 0;
}
