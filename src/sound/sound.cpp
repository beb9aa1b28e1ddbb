/*
 * Loads the sounds listed in a table file into device buffers and plays them by id. ReadSoundTable
 * parses each line into a name and a copy count; loadSoundTable turns every parsed line into
 * exactly one entry, even a failing one, so an entry's id is its position among the sound lines.
 * AddEntry builds one buffer from the prepared samples and duplicates the rest from it, so several
 * instances can play at once. Entries without buffers keep their place but are skipped by play,
 * stop and MarkAsMusic.
 */
#include "sound/sound.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fstream>
#include <string_view>

#include "app/application.h"
#include "platform/files.h"
#include "sound/sound_preload.h"

namespace {

// Longer lines are cut to this many characters before parsing.
constexpr std::size_t kMaxLineLength = 254;

// A table line: the first word and an optional whole number after it ("%s %d").
bool ParseTableLine(const std::string& line, SoundTableLine& parsed) {
  std::size_t at = 0;
  auto skipSpace = [&] {
    while (at < line.size() && std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  };
  skipSpace();
  const std::size_t start = at;
  while (at < line.size() && !std::isspace(static_cast<unsigned char>(line[at]))) ++at;
  // No word means the line names no sound.
  if (at == start) return false;
  parsed.name = line.substr(start, at - start);
  skipSpace();
  const char* number = line.c_str() + at;
  char* end = nullptr;
  errno = 0;
  const long value = std::strtol(number, &end, 10);
  // Digits after the word set the copies; without them the default of 1 stays. "shot.wav 3" gives
  // 3, while "shot.wav" or "shot.wav x" gives 1; on overflow the value saturates to LONG_MIN or
  // LONG_MAX.
  if (end != number) parsed.copies = errno == ERANGE ? (value < 0 ? LONG_MIN : LONG_MAX) : value;
  return true;
}

}  // namespace

std::vector<SoundTableLine> ReadSoundTable(const std::string& path) {
  std::vector<SoundTableLine> lines;
  std::ifstream file(platform::NativePath(path));
  std::string line;
  while (file && std::getline(file, line)) {
    // Strips the carriage return left by files with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > kMaxLineLength) line.resize(kMaxLineLength);
    // Only a ';' in the first column marks a comment.
    if (line.empty() || line[0] == ';') continue;
    SoundTableLine parsed;
    // A line of nothing but spaces names no sound, so it takes no id either.
    if (ParseTableLine(line, parsed)) lines.push_back(std::move(parsed));
  }
  return lines;
}

SoundSystem::SoundSystem(std::unique_ptr<platform::SoundDevice> device) : device(std::move(device)) {
  App().Log("Initializing DirectSound...");
}

std::unique_ptr<SoundSystem> SoundSystem::Create(std::string* failure) {
  return std::make_unique<SoundSystem>(platform::SoundDevice::Open(failure));
}

SoundSystem::~SoundSystem() {
  App().Log("Shutting down DirectSound...");
  // Buffers go before the device they play on.
  entries.clear();
  device.reset();
}

void SoundSystem::loadSoundTable(const std::string& path, SoundPreload* preload) {
  for (const SoundTableLine& parsed : ReadSoundTable(path)) {
    const std::string soundPath = kSoundFolder + parsed.name;
    std::string error;
    int id;
    // A name that is too long still gets an entry, with no buffers, so the ids of later lines keep
    // matching their table position.
    if (parsed.name.size() > kMaxNameLength) {
      error = "the file name is longer than " + std::to_string(kMaxNameLength) + " characters";
      entries.push_back({soundPath, nullptr});
      id = Count() - 1;
    } else {
      // The long is clamped to int, and AddEntry then rejects anything outside 1..kMaxCopies:
      // 5000000000 becomes INT_MAX and fails there.
      const int copies = parsed.copies < INT_MIN   ? INT_MIN
                         : parsed.copies > INT_MAX ? INT_MAX
                                                   : static_cast<int>(parsed.copies);
      id = AddEntry(soundPath, copies, error, preload);
    }
    App().Log("Loading \"%s\" to ID %d...", soundPath.c_str(), id);
    if (!error.empty()) App().Log("Sound \"%s\" failed: %s.", soundPath.c_str(), error.c_str());
  }
}

int SoundSystem::loadSound(const std::string& path, int copies) {
  std::string error;
  const int id = AddEntry(path, copies, error);
  if (!error.empty()) App().Log("Sound \"%s\" failed: %s.", path.c_str(), error.c_str());
  return id;
}

int SoundSystem::AddEntry(const std::string& path, int copies, std::string& error, SoundPreload* preload) {
  // The entry is added before any check, so every call, failing or not, takes exactly one id.
  entries.push_back({path, nullptr});
  const int id = Count() - 1;
  if (copies <= 0 || copies > kMaxCopies) {
    error = "the number of copies must be 1 to " + std::to_string(kMaxCopies);
    return id;
  }
  // A missing device is said once, by whoever opened it, not once a sound.
  if (!device) return id;
  // A mono file stays mono in memory: the mixer plays its one channel on both sides.
  PreparedSound sound;
  // Uses the preloaded data when the preload holds this path; otherwise the file is read now.
  if (!preload || !preload->Take(path, sound)) sound = PrepareSound(path);
  if (!sound.opened) {
    error = sound.error;
    return id;
  }
  auto buffers = std::make_unique<SoundBuffers>();
  buffers->dataSize = sound.samples.size() * sizeof(std::int16_t);
  // The converted samples become the buffer's memory: no second copy at start-up.
  buffers->copies.push_back(device->CreateBuffer(std::move(sound.samples), sound.channels));
  // Extra copies are duplicates of the first buffer: with 3 copies the entry holds the original
  // and two duplicates.
  for (int copy = 1; copy < copies; ++copy) buffers->copies.push_back(buffers->copies.front()->Duplicate());
  entries.back().buffers = std::move(buffers);
  return id;
}

int SoundSystem::findSound(const std::string& path) const {
  for (std::size_t id = 0; id < entries.size(); ++id)
    if (entries[id].path == path) return static_cast<int>(id);
  return -1;
}

int SoundSystem::FindSoundFile(const std::string& name) const {
  const std::string_view folder = kSoundFolder;
  for (std::size_t id = 0; id < entries.size(); ++id) {
    const std::string& path = entries[id].path;
    // Compares length, then the folder prefix, then the name, so a match needs no concatenated
    // string.
    if (path.size() == folder.size() + name.size() && path.compare(0, folder.size(), folder) == 0 &&
        path.compare(folder.size(), name.size(), name) == 0)
      return static_cast<int>(id);
  }
  return -1;
}

void SoundSystem::playById(int id, bool loop) {
  if (muted || !ValidId(id)) return;
  auto& copies = entries[id].buffers->copies;
  platform::SoundBuffer* chosen = nullptr;
  // The first copy not playing is preferred, in buffer order.
  for (auto& copy : copies)
    if (!copy->IsPlaying()) {
      chosen = copy.get();
      break;
    }
  // All copies busy: one of them at random, which changes nothing audible.
  if (!chosen) chosen = copies[random.Next() % static_cast<int>(copies.size())].get();
  chosen->Play(loop);
}

void SoundSystem::stopById(int id) {
  if (!ValidId(id)) return;
  for (auto& copy : entries[id].buffers->copies) {
    copy->Stop();
    // Rewinding makes the next play start from the beginning.
    copy->SetPosition(0);
  }
}

void SoundSystem::setMuted(bool on) {
  muted = on;
  if (!on) return;
  // stopById skips entries that failed to load.
  for (int id = 0; id < Count(); ++id) stopById(id);
}

const SoundEntry* SoundSystem::Entry(int id) const { return id >= 0 && id < Count() ? &entries[id] : nullptr; }

// Requires buffers, so a failed entry is never played, stopped or regrouped.
bool SoundSystem::ValidId(int id) const { return id >= 0 && id < Count() && entries[id].buffers; }

void SoundSystem::MarkAsMusic(int id) {
  if (!ValidId(id)) return;
  for (auto& copy : entries[id].buffers->copies) copy->SetGroup(platform::SoundDevice::kMusic);
}

void SoundSystem::SetVolumes(int musicGain, int effectsGain) {
  // Without a device there is nothing to set.
  if (!device) return;
  device->SetGain(platform::SoundDevice::kMusic, musicGain);
  device->SetGain(platform::SoundDevice::kEffects, effectsGain);
}
