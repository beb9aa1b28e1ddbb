#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/random.h"
#include "platform/sound_device.h"
#include "sound/wave_file.h"

// One sound ready to play: `copies` buffers over the same memory, so that many instances of it
// can sound at once.
struct SoundBuffers {
  std::vector<std::unique_ptr<platform::SoundBuffer>> copies;
  std::size_t dataSize = 0;  // bytes of sound data as kept (a mono sound keeps one channel)
};

class SoundPreload;

// A line of the sound table that names a sound: its first word and the number of copies after
// it (1 when none is given; out-of-range numbers are kept as they are read).
struct SoundTableLine {
  std::string name;
  long copies = 1;
};
// The lines of the sound table at path (a game path) that name a sound, in order; none when
// it cannot be opened.
std::vector<SoundTableLine> ReadSoundTable(const std::string& path);

// A line of the sound table: the path as written there, and the sound (none when it failed).
struct SoundEntry {
  std::string path;
  std::unique_ptr<SoundBuffers> buffers;
};

// Short sounds and looping music, read once at start-up and played by id: an id is the
// sound's position among the sound table's lines, also for a sound that failed to load.
class SoundSystem {
 public:
  static constexpr const char* kTablePath = "Data\\QFsnd.stb";
  static constexpr const char* kSoundFolder = "Data\\Sound\\";
  static constexpr std::size_t kMaxNameLength = 39;
  // More copies than this would only be an allocation asked for by a typing mistake.
  static constexpr int kMaxCopies = 64;

  // Logs, then plays through device; a null device (none could be opened) leaves every sound
  // failing to load, so nothing plays.
  explicit SoundSystem(std::unique_ptr<platform::SoundDevice> device);
  // On the default audio output; why there is none goes to failure when one is given.
  static std::unique_ptr<SoundSystem> Create(std::string* failure = nullptr);
  ~SoundSystem();
  SoundSystem(const SoundSystem&) = delete;
  SoundSystem& operator=(const SoundSystem&) = delete;

  // Loads every sound of the table file in order; a table that cannot be opened loads nothing.
  // Files already read by preload are taken from it.
  void loadSoundTable(const std::string& path, SoundPreload* preload = nullptr);
  // Appends an entry for the WAV file at path (also when it fails) and returns its id.
  int loadSound(const std::string& path, int copies);
  // The id whose path is exactly path (case counts), or -1.
  int findSound(const std::string& path) const;
  // findSound of the sound folder followed by name, without building the path.
  int FindSoundFile(const std::string& name) const;
  // Nothing while muted, or for an unknown id or a sound that failed.
  void playById(int id, bool loop);
  // Stops every copy and rewinds it; works while muted too.
  void stopById(int id);
  // Muting stops everything; unmuting resumes nothing.
  void setMuted(bool on);
  bool IsMuted() const { return muted; }
  // The sound follows the music volume instead of the effects volume.
  void MarkAsMusic(int id);
  // Gains, 0 silent ... 256 as recorded, for the music and for everything else.
  void SetVolumes(int musicGain, int effectsGain);

  int Count() const { return static_cast<int>(entries.size()); }
  // Null for an unknown id.
  const SoundEntry* Entry(int id) const;
  // Null when no device could be opened.
  platform::SoundDevice* Device() { return device.get(); }

 private:
  int AddEntry(const std::string& path, int copies, std::string& error, SoundPreload* preload = nullptr);
  bool ValidId(int id) const;

  bool muted = false;
  // Which copies are busy depends on the audio thread's timing, so the choice among busy
  // copies must not draw from the game's generator: seeded runs would stop repeating.
  RandomGenerator random;
  std::unique_ptr<platform::SoundDevice> device;
  std::vector<SoundEntry> entries;
};
