#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class SoundDevice;

// One playable sound: 16-bit frames at the device rate, interleaved stereo or a single channel
// played on both sides, whose memory may be shared with duplicates; each buffer has its own
// position and play state. Destroy every buffer before its device.
class SoundBuffer {
 public:
  ~SoundBuffer();
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;

  // Another buffer over the same memory, stopped at position 0.
  std::unique_ptr<SoundBuffer> Duplicate();
  // Copies frames (of the buffer's own channel count) in from the start of the memory; frames
  // beyond its end are left out.
  void Write(const std::int16_t* frames, std::size_t frameCount);
  // Plays from the current position to the end, or round and round; a playing buffer keeps its
  // position and only takes the new looping choice.
  void Play(bool loop);
  // Stops where it is; the position stays.
  void Stop();
  void SetPosition(std::size_t frame);
  std::size_t Position() const;
  bool IsPlaying() const;
  std::size_t FrameCount() const { return frameCount; }
  // Music and effects are turned up or down on their own (SoundDevice::SetGain).
  void SetGroup(int group);

 private:
  friend class SoundDevice;
  SoundBuffer(SoundDevice& device, std::shared_ptr<std::vector<std::int16_t>> samples, int channels);

  SoundDevice& device;
  std::shared_ptr<std::vector<std::int16_t>> samples;
  int channels;
  std::size_t frameCount;
  // Shared with the mixer: only touched under the device's lock.
  std::size_t position = 0;
  bool playing = false;
  bool looping = false;
  int group = 0;
};

// The sound output: 22050 frames a second, two channels, 16 bits. Every playing buffer is
// summed into the output, saturating at the 16-bit limits.
class SoundDevice {
 public:
  static constexpr int kSampleRate = 22050;
  static constexpr int kChannels = 2;
  static constexpr int kBitsPerSample = 16;
  enum Group : int { kEffects = 0, kMusic = 1, kGroupCount };
  static constexpr int kFullGain = 256;

  // The default audio output; null when none can be opened, with the reason in failure when
  // one is given. The sound libraries' own complaints stay off the terminal.
  static std::unique_ptr<SoundDevice> Open(std::string* failure = nullptr);
  // A device without output that mixes only when Render is called (tests, measurements).
  static std::unique_ptr<SoundDevice> CreateInMemory();
  ~SoundDevice();
  SoundDevice(const SoundDevice&) = delete;
  SoundDevice& operator=(const SoundDevice&) = delete;

  // A silent, stopped buffer; null for zero frames.
  std::unique_ptr<SoundBuffer> CreateBuffer(std::size_t frameCount);
  // A stopped buffer that takes over interleaved stereo frames, or with channels 1 samples that
  // sound the same on both sides (half the memory of the same sound in stereo); null for none.
  std::unique_ptr<SoundBuffer> CreateBuffer(std::vector<std::int16_t> frames, int channels = kChannels);
  // Mixes the next frameCount frames of the playing buffers into out (interleaved stereo) and
  // advances them, as the output does on its own for an opened device.
  void Render(std::int16_t* out, std::size_t frameCount);
  // Scales every buffer of the group by gain / 256 in the mix; 256 (the start) leaves it as recorded.
  void SetGain(int group, int gain);

 private:
  friend class SoundBuffer;
  friend class DeviceLock;
  SoundDevice() = default;
  static void AudioCallback(void* device, std::uint8_t* stream, int length);
  // The caller holds the lock.
  void Mix(std::int16_t* out, std::size_t frameCount);
  void Register(SoundBuffer* buffer);
  void Unregister(SoundBuffer* buffer);
  void Lock() const;
  void Unlock() const;

  std::uint32_t deviceId = 0;  // 0 for the in-memory device
  std::vector<SoundBuffer*> buffers;
  int gains[kGroupCount] = {kFullGain, kFullGain};
};

}  // namespace platform
