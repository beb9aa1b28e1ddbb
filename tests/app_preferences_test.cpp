#include <gtest/gtest.h>

#include <string>

#include "app/preferences.h"
#include "temp_folder.h"

namespace {

std::string DefaultRecord() {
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

  preferences.Save(folder.At("Prefs.dat"), "Player");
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
  preferences.Save(folder.At("Prefs.dat"), "Sally");
  EXPECT_EQ(folder.ReadFile("Prefs.dat"), bytes);
}

TEST(Preferences, ShortFileKeepsTheDefaultsOfWhatItLacks) {
  TempFolder folder;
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
  bytes.replace(0, 24, std::string(24, 'N'));
  folder.WriteFile("Prefs.dat", bytes);
  Preferences preferences;
  preferences.Load(folder.At("Prefs.dat"));
  EXPECT_EQ(preferences.Name(), std::string(24, 'N'));
}

TEST(Preferences, SavedNameIsCutAndTerminated) {
  TempFolder folder;
  Preferences preferences;
  preferences.Save(folder.At("Prefs.dat"), std::string(30, 'L'));
  const std::string bytes = folder.ReadFile("Prefs.dat");
  ASSERT_EQ(bytes.size(), 36u);
  EXPECT_EQ(bytes.substr(0, 24), std::string(23, 'L') + '\0');
}

TEST(Preferences, UnwritableFolderLosesTheRecordSilently) {
  TempFolder folder;
  Preferences preferences;
  preferences.Save(folder.At("missing/Prefs.dat"), "Player");
  EXPECT_FALSE(folder.Exists("missing/Prefs.dat"));
}

TEST(Preferences, EffectAdmission) {
  Preferences preferences;
  struct Case {
    int quality;
    bool scaling;
    int framesPerSecond;
    bool admits[3];
  };
  const Case cases[] = {
      {0, false, 100, {true, false, false}}, {1, false, 5, {true, true, false}},
      {2, false, 1, {true, true, true}},     {0, true, 60, {true, true, true}},
      {2, true, 45, {true, true, false}},    {2, true, 30, {true, true, false}},
      {2, true, 29, {true, false, false}},   {2, true, 10, {true, false, false}},
      {2, true, 9, {false, false, false}},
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
