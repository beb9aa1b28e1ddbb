#include "platform/sound_device.h"

#include <SDL.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Frames per audio callback: about 46 ms at 22050 Hz.
constexpr Uint16 kCallbackFrames = 1024;
// The mix is summed in chunks of this many frames so the audio thread never allocates.
constexpr std::size_t kMixChunkFrames = 256;

// ALSA writes what it cannot find (no card, no configuration) straight to the terminal, several
// lines a try; a game without sound says so once in its own words, so ALSA's are dropped. SDL
// loads the same library later and finds the handler in place.
using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() {
  // Never closed: the handler must outlive every use of the library.
  void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
  if (!alsa) return;
  using SetHandler = int (*)(AlsaErrorHandler);
  if (auto set = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"))) set(IgnoreAlsaError);
}

}  // namespace

// The device's lock for the duration of a scope; the audio callback runs under the same lock.
class DeviceLock {
 public:
  explicit DeviceLock(const SoundDevice& device) : device(device) { device.Lock(); }
  ~DeviceLock() { device.Unlock(); }

 private:
  const SoundDevice& device;
};

SoundBuffer::SoundBuffer(SoundDevice& device, std::shared_ptr<std::vector<std::int16_t>> samples, int channels)
    : device(device), samples(std::move(samples)), channels(channels), frameCount(this->samples->size() / channels) {
  device.Register(this);
}

SoundBuffer::~SoundBuffer() { device.Unregister(this); }

std::unique_ptr<SoundBuffer> SoundBuffer::Duplicate() {
  std::unique_ptr<SoundBuffer> copy(new SoundBuffer(device, samples, channels));
  copy->SetGroup(group);
  return copy;
}

void SoundBuffer::Write(const std::int16_t* frames, std::size_t count) {
  DeviceLock lock(device);
  const std::size_t copied = std::min(count, frameCount) * channels;
  std::copy(frames, frames + copied, samples->begin());
}

void SoundBuffer::Play(bool loop) {
  DeviceLock lock(device);
  playing = true;
  looping = loop;
}

void SoundBuffer::Stop() {
  DeviceLock lock(device);
  playing = false;
}

void SoundBuffer::SetPosition(std::size_t frame) {
  DeviceLock lock(device);
  position = std::min(frame, frameCount - 1);
}

void SoundBuffer::SetGroup(int value) {
  DeviceLock lock(device);
  group = std::clamp(value, 0, SoundDevice::kGroupCount - 1);
}

std::size_t SoundBuffer::Position() const {
  DeviceLock lock(device);
  return position;
}

bool SoundBuffer::IsPlaying() const {
  DeviceLock lock(device);
  return playing;
}

std::unique_ptr<SoundDevice> SoundDevice::Open(std::string* failure) {
  QuietenAlsa();
  // Audio is started on its own, so a machine without sound still gets its window.
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    if (failure) *failure = SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SoundDevice> device(new SoundDevice());
  SDL_AudioSpec wanted{};
  wanted.freq = kSampleRate;
  wanted.format = AUDIO_S16SYS;
  wanted.channels = kChannels;
  wanted.samples = kCallbackFrames;
  wanted.callback = AudioCallback;
  wanted.userdata = device.get();
  SDL_AudioSpec obtained{};
  // No changes allowed: SDL converts to whatever the hardware wants.
  device->deviceId = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
  if (device->deviceId == 0) {
    if (failure) *failure = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(device->deviceId, 0);
  return device;
}

std::unique_ptr<SoundDevice> SoundDevice::CreateInMemory() { return std::unique_ptr<SoundDevice>(new SoundDevice()); }

SoundDevice::~SoundDevice() {
  if (deviceId == 0) return;
  SDL_CloseAudioDevice(deviceId);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::unique_ptr<SoundBuffer> SoundDevice::CreateBuffer(std::size_t frameCount) {
  return CreateBuffer(std::vector<std::int16_t>(frameCount * kChannels, 0));
}

std::unique_ptr<SoundBuffer> SoundDevice::CreateBuffer(std::vector<std::int16_t> frames, int channels) {
  if (channels != 1 && channels != kChannels) return nullptr;
  // A half frame at the end cannot be played.
  frames.resize(frames.size() / channels * channels);
  if (frames.empty()) return nullptr;
  auto samples = std::make_shared<std::vector<std::int16_t>>(std::move(frames));
  return std::unique_ptr<SoundBuffer>(new SoundBuffer(*this, std::move(samples), channels));
}

void SoundDevice::Render(std::int16_t* out, std::size_t frameCount) {
  DeviceLock lock(*this);
  Mix(out, frameCount);
}

void SoundDevice::SetGain(int group, int gain) {
  if (group < 0 || group >= kGroupCount) return;
  DeviceLock lock(*this);
  gains[group] = std::clamp(gain, 0, kFullGain);
}

void SoundDevice::AudioCallback(void* device, std::uint8_t* stream, int length) {
  // SDL holds the device's lock while it calls back.
  static_cast<SoundDevice*>(device)->Mix(reinterpret_cast<std::int16_t*>(stream),
                                         static_cast<std::size_t>(length) / (kChannels * sizeof(std::int16_t)));
}

void SoundDevice::Mix(std::int16_t* out, std::size_t frameCount) {
  std::int32_t sum[kMixChunkFrames * kChannels];
  for (std::size_t done = 0; done < frameCount;) {
    const std::size_t chunk = std::min(kMixChunkFrames, frameCount - done);
    std::fill(sum, sum + chunk * kChannels, 0);
    for (SoundBuffer* buffer : buffers) {
      const std::int16_t* samples = buffer->samples->data();
      // Full gain is an exact multiple of 256, so unchanged volumes mix bit for bit as before.
      const std::int32_t gain = gains[buffer->group];
      // A single channel is read for both sides.
      const std::size_t step = static_cast<std::size_t>(buffer->channels);
      for (std::size_t frame = 0; frame < chunk && buffer->playing; ++frame) {
        const std::size_t from = buffer->position * step;
        sum[frame * kChannels] += samples[from] * gain / kFullGain;
        sum[frame * kChannels + 1] += samples[from + step - 1] * gain / kFullGain;
        if (++buffer->position < buffer->frameCount) continue;
        // A sound that ran out starts again from the top, playing on only when it loops.
        buffer->position = 0;
        buffer->playing = buffer->looping;
      }
    }
    for (std::size_t i = 0; i < chunk * kChannels; ++i)
      out[done * kChannels + i] = static_cast<std::int16_t>(std::clamp(sum[i], -32768, 32767));
    done += chunk;
  }
}

void SoundDevice::Register(SoundBuffer* buffer) {
  DeviceLock lock(*this);
  buffers.push_back(buffer);
}

void SoundDevice::Unregister(SoundBuffer* buffer) {
  DeviceLock lock(*this);
  buffers.erase(std::remove(buffers.begin(), buffers.end(), buffer), buffers.end());
}

void SoundDevice::Lock() const {
  if (deviceId != 0) SDL_LockAudioDevice(deviceId);
}

void SoundDevice::Unlock() const {
  if (deviceId != 0) SDL_UnlockAudioDevice(deviceId);
}

}  // namespace platform
