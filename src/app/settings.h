#pragma once
#include <string>
#include <vector>

#include "app/run_options.h"

// The player's settings that the fixed-size options record has no room for, kept in a small
// text file of "Name=value" lines (see docs/settings.md). Lines this version does not know are
// kept as they were, so a newer copy of the game sharing the file loses nothing.
class Settings {
 public:
  static constexpr const char* kPath = "Data\\settings.cfg";
  static constexpr int kMaxVolume = 10;

  int musicVolume = kMaxVolume;                         // 0 silent ... 10 as recorded
  int effectsVolume = kMaxVolume;                       // 0 silent ... 10 as recorded
  bool fullscreen = false;                              // desktop full screen instead of a window
  int frameRateCap = RunOptions::kDefaultFrameRateCap;  // the most frames a second a game draws; 0 for no limit

  // Reads the file over the defaults; a missing file keeps them all. False when it is missing.
  bool Load(const std::string& path);
  // Replaces the file through a temporary one; false with a reason when it cannot be written.
  bool Save(const std::string& path, std::string& error) const;

  // The same, on the file's text.
  void Parse(const std::string& text);
  std::string Text() const;

  // A stored volume as the sound system scales it: 0 silent, 256 full.
  static int VolumeGain(int volume);

 private:
  // The lines as read, in order; known ones are rewritten with the current values.
  std::vector<std::string> lines;
};
