#pragma once
#include <cstdint>
#include <string>

// The options record, stored byte for byte as Data\Prefs.dat (36 bytes, little-endian).
struct Preferences {
  char name[24];
  std::int32_t graphicsQuality;  // 0 Low, 1 Medium, 2 High
  std::uint8_t dynamicEffectsScaling;
  std::uint8_t sound;
  std::uint8_t music;
  std::uint8_t botchat;
  std::uint8_t arcadeMode;
  std::uint8_t reserved[3];  // never set by the game; written back as read

  static constexpr const char* kPath = "Data\\Prefs.dat";
  static constexpr std::size_t kMaxNameLength = 23;

  Preferences();
  // Reads up to 36 bytes over the defaults; a missing file keeps them all.
  void Load(const std::string& path);
  // Writes the record with playerName (cut to 23 characters). A failed write keeps the old
  // file whole and returns false with the reason in error.
  bool Save(const std::string& path, const std::string& playerName, std::string& error);

  // The name field up to its zero, or all 24 bytes when it has none.
  std::string Name() const;
  int GraphicsQuality() const { return graphicsQuality; }
  // Whether an effect of this detail level (0 most important) may be created now.
  bool AdmitsEffect(int level, int framesPerSecond) const;
  // The frame-rate rule used when dynamic effects scaling is on.
  static bool EffectAllowed(int level, int framesPerSecond);
};

static_assert(sizeof(Preferences) == 36, "the options record is stored byte for byte");
