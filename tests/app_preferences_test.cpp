/*
 * Tests how Preferences loads and saves a 36-byte record and how it admits effects. The tests
 * place the name in bytes 0 to 23, graphics quality at 24, dynamic effects scaling at 28, sound at
 * 29, music at 30, bot chat at 31 and arcade mode at 32, with 33 to 35 carried through unchanged.
 * A failed save must report the system's reason and leave any existing file and folder as they
 * were.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/preferences.h"
#include "file_size_limit.h"
#include "temp_folder.h"

namespace {

// Wraps Save, also requiring that a call without error leaves no message.
bool Save(Preferences& preferences, const std::string& path, const std::string& name) {
  std::string error;
  const bool saved = preferences.Save(path, name, error);
  EXPECT_TRUE(error.empty()) << error;
  return saved;
}

std::string DefaultRecord() {
  // Every byte not set below stays zero, as a save from the defaults writes it.
  std::string bytes(36, '\0');
  bytes.replace(0, 6, "Player");
  bytes[24] = 2;  // High quality
  bytes[29] = 1;  // sound
  bytes[30] = 1;  // music
  return bytes;
}

TEST(Preferences, MissingFileGivesTheDefaults) {
  TempFolder folder;
  Preferences preferences;
  preferences.Load(folder.At("Prefs.dat"));
  EXPECT_EQ(preferences.Name(), "Player");
  EXPECT_EQ(preferences.GraphicsQuality(), 2);
  EXPECT_EQ(preferences.sound, 1);
  EXPECT_EQ(preferences.music, 1);
  EXPECT_EQ(preferences.dynamicEffectsScaling, 0);
  EXPECT_EQ(preferences.botchat, 0);
  EXPECT_EQ(preferences.arcadeMode, 0);

  ASSERT_TRUE(Save(preferences, folder.At("Prefs.dat"), "Player"));
  EXPECT_EQ(folder.ReadFile("Prefs.dat"), DefaultRecord());
}

TEST(Preferences, ReadsTheRecordByteForByte) {
  TempFolder folder;
  std::string bytes(36, '\0');
  bytes.replace(0, 5, "Sally");
  bytes[24] = 1;
  bytes[28] = 1;
  bytes[29] = 0;
  bytes[30] = 0;
  bytes[31] = 1;
  bytes[32] = 1;
  bytes[33] = 'x';
  bytes[34] = 'y';
  bytes[35] = 'z';
  // Text after the 36 bytes is ignored on load, and a save writes only the 36, which is why the
  // rewrite equals bytes alone.
  folder.WriteFile("Prefs.dat", bytes + "trailing bytes are not read");

  Preferences preferences;
  preferences.Load(folder.At("Prefs.dat"));
  EXPECT_EQ(preferences.Name(), "Sally");
  EXPECT_EQ(preferences.GraphicsQuality(), 1);
  EXPECT_EQ(preferences.dynamicEffectsScaling, 1);
  EXPECT_EQ(preferences.sound, 0);
  EXPECT_EQ(preferences.music, 0);
  EXPECT_EQ(preferences.botchat, 1);
  EXPECT_EQ(preferences.arcadeMode, 1);

  // The reserved bytes go back as they came.
  ASSERT_TRUE(Save(preferences, folder.At("Prefs.dat"), "Sally"));
  EXPECT_EQ(folder.ReadFile("Prefs.dat"), bytes);
}

TEST(Preferences, ShortFileKeepsTheDefaultsOfWhatItLacks) {
  TempFolder folder;
  // A 4-byte file gives the name, and every field past it keeps its default.
  folder.WriteFile("Prefs.dat", std::string("Bo\0\0", 4));
  Preferences preferences;
  preferences.Load(folder.At("Prefs.dat"));
  EXPECT_EQ(preferences.Name(), "Bo");
  EXPECT_EQ(preferences.GraphicsQuality(), 2);
  EXPECT_EQ(preferences.music, 1);
}

TEST(Preferences, NameWithoutTerminatorStopsAtTheField) {
  TempFolder folder;
  std::string bytes = DefaultRecord();
  // With no terminator the name takes all 24 bytes and does not run into the quality byte at 24.
  bytes.replace(0, 24, std::string(24, 'N'));
  folder.WriteFile("Prefs.dat", bytes);
  Preferences preferences;
  preferences.Load(folder.At("Prefs.dat"));
  EXPECT_EQ(preferences.Name(), std::string(24, 'N'));
}

TEST(Preferences, SavedNameIsCutAndTerminated) {
  TempFolder folder;
  Preferences preferences;
  // A 30-character name is cut to 23 characters, leaving room for the terminator in the 24-byte
  // field.
  ASSERT_TRUE(Save(preferences, folder.At("Prefs.dat"), std::string(30, 'L')));
  const std::string bytes = folder.ReadFile("Prefs.dat");
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_EQ(bytes.substr(0, 24), std::string(23, 'L') + '\0');
}

TEST(Preferences, AFailedSaveKeepsTheOldRecordAndSaysWhy) {
  struct Case {
    const char* what;
    const char* path;
    rlim_t sizeLimit;
    const char* reason;
  };
  const Case cases[] = {
      {"missing folder", "missing/Prefs.dat", RLIM_INFINITY, "No such file or directory"},
      {"folder that is a file", "old/Prefs.dat/Prefs.dat", RLIM_INFINITY, "Not a directory"},
      {"file that cannot be completed", "old/Prefs.dat", 20, "File too large"},
  };
  for (const Case& c : cases) {
    TempFolder folder;
    const std::string old = DefaultRecord();
    folder.WriteFile("old/Prefs.dat", old);
    Preferences preferences;
    std::string error;
    {
      // The block scope holds the size limit only across the Save call, not the checks that
      // follow.
      FileSizeLimit limit(c.sizeLimit);
      EXPECT_FALSE(preferences.Save(folder.At(c.path), "Sally", error)) << c.what;
    }
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    EXPECT_EQ(folder.ReadFile("old/Prefs.dat"), old) << c.what;
    // Exactly one entry in old means the failed save left no extra file beside the record.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.At("old")), {}), 1) << c.what;
    EXPECT_FALSE(folder.Exists("missing")) << c.what;
  }
}

TEST(Preferences, EffectAdmission) {
  Preferences preferences;
  struct Case {
    int quality;
    bool scaling;
    int framesPerSecond;
    bool admits[3];
  };
  // Without scaling, a level up to the quality is admitted at any rate. With scaling the quality
  // plays no part: 60 frames a second admit all three levels, 30 to 59 admit levels 0 and 1, 10 to
  // 29 only level 0, and below 10 none.
  const Case cases[] = {
      {0, false, 100, {true, false, false}}, {1, false, 5, {true, true, false}},  {2, false, 1, {true, true, true}},
      {0, true, 60, {true, true, true}},     {2, true, 45, {true, true, false}},  {2, true, 30, {true, true, false}},
      {2, true, 29, {true, false, false}},   {2, true, 10, {true, false, false}}, {2, true, 9, {false, false, false}},
  };
  for (const Case& c : cases) {
    preferences.graphicsQuality = c.quality;
    preferences.dynamicEffectsScaling = c.scaling;
    for (int level = 0; level < 3; ++level)
      EXPECT_EQ(preferences.AdmitsEffect(level, c.framesPerSecond), c.admits[level])
          << "quality " << c.quality << " scaling " << c.scaling << " at " << c.framesPerSecond << " fps, level "
          << level;
  }
}

}  // namespace
