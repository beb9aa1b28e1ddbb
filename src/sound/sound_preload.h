#pragma once
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

// A sound file as the sound table names it, opened and converted to the device's frames.
struct PreparedSound {
  std::string path;  // the sound folder followed by the table's name
  bool opened = false;
  std::string error;                  // why it could not be opened
  std::vector<std::int16_t> samples;  // at the device's rate, in the file's own channels
  int channels = 0;
  bool taken = false;
};

// Opens the WAV file at path (a game path) and converts it for the device, keeping its channels.
PreparedSound PrepareSound(const std::string& path);

// The files of a sound table read and converted on a second thread while the rest of the game
// starts; SoundSystem::loadSoundTable takes them from here instead of reading them itself.
class SoundPreload {
 public:
  // Starts reading every file the table at path (a game path) names; a missing table reads none.
  explicit SoundPreload(const std::string& tablePath);
  // Waits for the reading to end.
  ~SoundPreload();
  SoundPreload(const SoundPreload&) = delete;
  SoundPreload& operator=(const SoundPreload&) = delete;

  // Moves the outcome for path into sound, waiting for the reading if it is still going on.
  // False for a file that was not read ahead or was taken already.
  bool Take(const std::string& path, PreparedSound& sound);

 private:
  void Finish();

  std::vector<PreparedSound> sounds;  // written only by the worker until it is joined
  std::thread worker;
};
