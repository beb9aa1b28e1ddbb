#include "sound/wave_file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

#include "platform/files.h"
#include "platform/sound_device.h"

namespace {

std::uint16_t Read16(const std::uint8_t* at) { return static_cast<std::uint16_t>(at[0] | at[1] << 8); }

std::uint32_t Read32(const std::uint8_t* at) {
  return at[0] | at[1] << 8 | at[2] << 16 | static_cast<std::uint32_t>(at[3]) << 24;
}

bool IsTag(const std::uint8_t* at, const char* tag) { return std::memcmp(at, tag, 4) == 0; }

constexpr std::size_t kChunkHeader = 8;
// What sound cards play; a lower rate would let a tiny file expand into a long sound.
constexpr std::uint32_t kMinRate = 4000;
constexpr std::uint32_t kMaxRate = 192000;
constexpr std::size_t kPcmFormatSize = 16;

}  // namespace

bool WaveFile::Open(const std::string& path, std::string& error) {
  std::ifstream file(platform::NativePath(path), std::ios::binary | std::ios::ate);
  if (!file) {
    error = "cannot open the file";
    return false;
  }
  const std::streamoff fileSize = file.tellg();
  if (fileSize < 0 || static_cast<std::uint64_t>(fileSize) > kMaxFileSize) {
    error = "the file is too large";
    return false;
  }
  size = static_cast<std::size_t>(fileSize);
  words.resize((size + 1) / 2);
  file.seekg(0);
  if (!file.read(reinterpret_cast<char*>(words.data()), fileSize)) {
    error = "cannot read the file";
    return false;
  }
  return Check(error);
}

bool WaveFile::Read(std::vector<std::uint8_t> fileBytes, std::string& error) {
  size = fileBytes.size();
  words.resize((size + 1) / 2);
  if (size > 0) std::memcpy(words.data(), fileBytes.data(), size);
  return Check(error);
}

bool WaveFile::Check(std::string& error) {
  dataOffset = dataSize = dataPresent = 0;
  const std::uint8_t* bytes = Bytes();
  if (size < 12 || !IsTag(bytes, "RIFF") || !IsTag(bytes + 8, "WAVE")) {
    error = "not a RIFF WAVE file";
    return false;
  }
  // A file cut short keeps what it holds: the sound plays as far as its bytes go.
  const std::size_t riffSize = Read32(bytes + 4);
  const std::size_t riffEnd = riffSize > size - kChunkHeader ? size : kChunkHeader + riffSize;

  bool haveFormat = false, haveData = false;
  for (std::size_t at = 12; at + kChunkHeader <= riffEnd;) {
    const std::uint8_t* header = bytes + at;
    const std::size_t chunkSize = Read32(header + 4);
    const std::size_t body = at + kChunkHeader;
    const bool dataChunk = !haveData && IsTag(header, "data");
    if (chunkSize > riffEnd - body && !dataChunk) {
      // A chunk cut short after the sound loses nothing that plays.
      if (haveFormat && haveData) break;
      error = "a chunk is larger than the file";
      return false;
    }
    if (!haveFormat && IsTag(header, "fmt ")) {
      if (chunkSize < kPcmFormatSize) {
        error = "the \"fmt \" chunk is too short";
        return false;
      }
      const std::uint8_t* f = bytes + body;
      format = {Read16(f), Read16(f + 2), Read32(f + 4), Read32(f + 8), Read16(f + 12), Read16(f + 14)};
      haveFormat = true;
    } else if (dataChunk) {
      // The header's size is the sound's length; bytes missing at the end are silence.
      dataOffset = body;
      dataSize = chunkSize;
      dataPresent = std::min(chunkSize, riffEnd - body);
      haveData = true;
    }
    // Chunks are padded to an even length.
    at = body + chunkSize + (chunkSize & 1);
  }

  if (!haveFormat) {
    error = "no \"fmt \" chunk";
    return false;
  }
  if (!haveData) {
    error = "no \"data\" chunk";
    return false;
  }
  if (format.formatTag != kFormatPcm) {
    error = "format " + std::to_string(format.formatTag) + " is not PCM";
    return false;
  }
  if ((format.channels != 1 && format.channels != 2) || (format.bitsPerSample != 8 && format.bitsPerSample != 16)) {
    error = "only 8 or 16 bits, mono or stereo, can be played";
    return false;
  }
  if (format.samplesPerSecond < kMinRate || format.samplesPerSecond > kMaxRate) {
    error = "the sample rate " + std::to_string(format.samplesPerSecond) + " Hz is outside " +
            std::to_string(kMinRate) + " to " + std::to_string(kMaxRate) + " Hz";
    return false;
  }
  dataSize -= dataSize % FrameBytes();
  if (dataSize == 0) {
    error = "there is no sound data";
    return false;
  }
  const std::uint64_t deviceFrames =
      static_cast<std::uint64_t>(FrameCount()) * platform::SoundDevice::kSampleRate / format.samplesPerSecond;
  if (deviceFrames > kMaxDeviceFrames) {
    error = "the sound is too long";
    return false;
  }
  return true;
}

int WaveFile::Sample(std::size_t frame, int channel) const {
  if ((frame + 1) * FrameBytes() > dataPresent) return 0;
  const std::uint8_t* at = Bytes() + dataOffset + frame * FrameBytes();
  if (format.channels == 2) at += channel * (format.bitsPerSample / 8);
  // 8-bit data is unsigned around 128.
  if (format.bitsPerSample == 8) return (at[0] - 128) * 256;
  return static_cast<std::int16_t>(Read16(at));
}

std::vector<std::int16_t> WaveFile::TakeDeviceSamples() {
  const bool deviceForm = format.bitsPerSample == 16 && format.samplesPerSecond == platform::SoundDevice::kSampleRate &&
                          dataPresent == dataSize && dataOffset % 2 == 0 && std::endian::native == std::endian::little;
  std::vector<std::int16_t> samples;
  if (!deviceForm) {
    samples = Convert(format.channels);
  } else {
    // The header goes and whatever follows the sound is cut off; the memory stays.
    samples = std::move(words);
    samples.erase(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(dataOffset / 2));
    samples.resize(dataSize / 2);
  }
  words.clear();
  size = dataOffset = dataSize = dataPresent = 0;
  return samples;
}

std::vector<std::int16_t> WaveFile::Convert(int outChannels) const {
  const std::size_t frames = FrameCount();
  const std::uint64_t rate = format.samplesPerSecond;
  const std::uint64_t deviceRate = platform::SoundDevice::kSampleRate;
  std::size_t outFrames = static_cast<std::size_t>((frames * deviceRate + rate / 2) / rate);
  if (outFrames == 0) outFrames = 1;
  std::vector<std::int16_t> out(outFrames * outChannels);
  // Output channel c reads source channel c, or the only one.
  const int lastChannel = format.channels - 1;
  if (rate == deviceRate && format.bitsPerSample == 16) {
    // The shipped sounds, music included: sample for sample what Sample gives, without its
    // checks per sample. Frames the file lacks stay silent.
    const std::size_t present = std::min(frames, dataPresent / FrameBytes());
    const std::uint8_t* data = Bytes() + dataOffset;
    for (std::size_t j = 0; j < present; ++j)
      for (int c = 0; c < outChannels; ++c)
        out[j * outChannels + c] =
            static_cast<std::int16_t>(Read16(data + 2 * (j * format.channels + std::min(c, lastChannel))));
    return out;
  }
  if (rate == deviceRate) {
    // Already at the device rate: every frame is taken as it is, which is what the
    // interpolation below gives too, without its cost at start-up.
    for (std::size_t j = 0; j < outFrames; ++j)
      for (int c = 0; c < outChannels; ++c)
        out[j * outChannels + c] = static_cast<std::int16_t>(Sample(j, std::min(c, lastChannel)));
    return out;
  }
  for (std::size_t j = 0; j < outFrames; ++j) {
    // Linear interpolation between the two source frames around the output frame's time.
    const std::uint64_t scaled = j * rate;
    const std::size_t i = static_cast<std::size_t>(scaled / deviceRate);
    const std::size_t first = i < frames ? i : frames - 1;
    const std::size_t next = first + 1 < frames ? first + 1 : first;
    const double t = static_cast<double>(scaled % deviceRate) / static_cast<double>(deviceRate);
    for (int c = 0; c < outChannels; ++c) {
      const int source = std::min(c, lastChannel);
      const double value = Sample(first, source) * (1.0 - t) + Sample(next, source) * t;
      out[j * outChannels + c] = static_cast<std::int16_t>(value < 0 ? value - 0.5 : value + 0.5);
    }
  }
  return out;
}
