/*
 * Reads a sound table's WAV files on a worker thread, converting each to device samples in its own
 * channels and keeping its path and any error. Take and the destructor join the worker first, so
 * sounds is read only after every write to it has ended.
 */
#include "sound/sound_preload.h"

#include "sound/sound.h"
#include "sound/wave_file.h"

PreparedSound PrepareSound(const std::string& path) {
  PreparedSound sound;
  sound.path = path;
  WaveFile wave;
  sound.opened = wave.Open(path, sound.error);
  if (sound.opened) {
    sound.samples = wave.TakeDeviceSamples();
    sound.channels = wave.Format().channels;
  }
  return sound;
}

SoundPreload::SoundPreload(const std::string& tablePath) {
  worker = std::thread([this, tablePath] {
    for (const SoundTableLine& line : ReadSoundTable(tablePath)) {
      // Names the table refuses are never read.
      if (line.name.size() > SoundSystem::kMaxNameLength) continue;
      sounds.push_back(PrepareSound(SoundSystem::kSoundFolder + line.name));
    }
  });
}

SoundPreload::~SoundPreload() { Finish(); }

bool SoundPreload::Take(const std::string& path, PreparedSound& sound) {
  Finish();
  for (PreparedSound& prepared : sounds) {
    // A path matches at most once; once taken, the entry is skipped and left moved-from.
    if (prepared.taken || prepared.path != path) continue;
    prepared.taken = true;
    sound = std::move(prepared);
    return true;
  }
  return false;
}

void SoundPreload::Finish() {
  if (worker.joinable()) worker.join();
}
