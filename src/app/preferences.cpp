/*
 * Keeps the options record as raw bytes. The constructor zeroes it and sets defaults, Load reads
 * the file straight over them, and Save writes the whole struct back.
 */
#include "app/preferences.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/files.h"

Preferences::Preferences() {
  // Zeroing first leaves reserved and every field not set below at 0.
  std::memset(this, 0, sizeof *this);
  std::strcpy(name, "Player");
  graphicsQuality = 2;
  sound = 1;
  music = 1;
}

void Preferences::Load(const std::string& path) {
  std::FILE* file = std::fopen(platform::NativePath(path).c_str(), "rb");
  if (!file) return;
  std::fread(this, 1, sizeof *this, file);
  std::fclose(file);
}

bool Preferences::Save(const std::string& path, const std::string& playerName, std::string& error) {
  // Clearing first leaves no old characters behind a shorter name, and copying at most 23 bytes
  // keeps the last byte zero.
  std::memset(name, 0, sizeof name);
  std::memcpy(name, playerName.data(), std::min(playerName.size(), kMaxNameLength));
  return platform::WriteFileSafely(path, this, sizeof *this, error);
}

std::string Preferences::Name() const { return std::string(name, strnlen(name, sizeof name)); }

bool Preferences::AdmitsEffect(int level, int framesPerSecond) const {
  if (!dynamicEffectsScaling) return graphicsQuality >= level;
  return EffectAllowed(level, framesPerSecond);
}

bool Preferences::EffectAllowed(int level, int framesPerSecond) {
  // At 45 frames a second levels 0 and 1 pass; at 5 none does, not even level 0.
  if (framesPerSecond >= 60) return true;
  if (framesPerSecond >= 30) return level <= 1;
  if (framesPerSecond >= 10) return level == 0;
  return false;
}
