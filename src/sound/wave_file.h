#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// The format block of a WAVE file.
struct WaveFormat {
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t samplesPerSecond = 0;
  std::uint32_t averageBytesPerSecond = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
};

// A RIFF WAVE file read whole and checked: PCM, 8 or 16 bits, mono or stereo, any rate.
// Every size in the file is checked against the bytes actually there before it is used; a
// file cut short inside its sound data plays what it holds, then silence.
class WaveFile {
 public:
  static constexpr std::uint16_t kFormatPcm = 1;
  static constexpr std::size_t kMaxFileSize = 64u << 20;
  // Longer sounds are refused rather than converted: ten minutes at the device rate.
  static constexpr std::uint64_t kMaxDeviceFrames = 10ull * 60 * 22050;

  // False, with the reason in error, for a file that cannot be read or is no sound we play.
  bool Open(const std::string& path, std::string& error);
  // The same checks on a file already in memory.
  bool Read(std::vector<std::uint8_t> fileBytes, std::string& error);

  const WaveFormat& Format() const { return format; }
  // Bytes of sound data in whole sample frames, as the header gives them.
  std::size_t DataSize() const { return dataSize; }
  std::size_t FrameCount() const { return dataSize / FrameBytes(); }
  // The sound converted to the device's frames: interleaved stereo, 16 bits, 22050 Hz.
  std::vector<std::int16_t> DeviceFrames() const { return Convert(2); }
  // The same at the device's rate and sample size, keeping the file's own channels (Format()):
  // a mono file gives one sample a frame, played on both sides.
  std::vector<std::int16_t> DeviceSamples() const { return Convert(format.channels); }
  // DeviceSamples, leaving the file empty (after a successful Open or Read): a file whose sound is already in that form
  // gives up its own memory instead of having it copied.
  std::vector<std::int16_t> TakeDeviceSamples();

 private:
  // Device rate and sample size, outChannels a frame; a mono source fills both channels.
  std::vector<std::int16_t> Convert(int outChannels) const;
  std::size_t FrameBytes() const { return format.channels * (format.bitsPerSample / 8u); }
  // One channel of one source frame as a signed 16-bit value.
  int Sample(std::size_t frame, int channel) const;

  // The file's bytes, kept in 16-bit words so that sound data in the device's form can be
  // handed over as it is.
  const std::uint8_t* Bytes() const { return reinterpret_cast<const std::uint8_t*>(words.data()); }
  bool Check(std::string& error);

  std::vector<std::int16_t> words;
  std::size_t size = 0;  // in bytes
  WaveFormat format;
  std::size_t dataOffset = 0;
  std::size_t dataSize = 0;
  std::size_t dataPresent = 0;  // of dataSize, the bytes the file really holds
};
