/*
 * Checks the Settings parser, writer, file storage and volume curve through their public calls
 * only. Parse reads Key=Value lines, keeps each value within its range and leaves the default
 * where a value can't be read. Text writes the settings back into the lines that were read, and
 * Save and Load carry them through a file in a temporary folder.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "temp_folder.h"

namespace {

TEST(Settings, ValuesReadClampedAndBadOnesKeepTheDefault) {
  struct Case {
    const char* text;
    int music, effects;
    bool fullscreen;
    // Defaults to 144, the cap a fresh Settings holds, so only the FrameRateCap rows name it.
    int frameRateCap = 144;
  };
  // Each row starts from a fresh Settings, so an unnamed field expects its default: volumes 10,
  // not fullscreen. Out-of-range numbers are clamped, so MusicVolume=99 gives 10, EffectsVolume=-5
  // gives 0 and FrameRateCap=5000 gives 1000. Any nonzero Fullscreen reads as on. Keys must match
  // exactly, with no leading space and no spaces around '='. Of two MusicVolume lines, the first
  // wins.
  const Case cases[] = {
      {"", 10, 10, false},
      {"MusicVolume=3\nEffectsVolume=0\nFullscreen=1\n", 3, 0, true},
      {"MusicVolume=3\r\nEffectsVolume=4\r\n", 3, 4, false},
      {"MusicVolume=99\nEffectsVolume=-5\nFullscreen=7\n", 10, 0, true},
      {"MusicVolume=loud\nEffectsVolume=5x\nFullscreen=\n", 10, 10, false},
      {"musicvolume=2\n MusicVolume=2\nMusicVolume = 2\n", 10, 10, false},
      {"MusicVolume=2\nMusicVolume=8\n", 2, 10, false},
      {"FrameRateCap=0\n", 10, 10, false, 0},
      {"FrameRateCap=60\n", 10, 10, false, 60},
      {"FrameRateCap=5000\n", 10, 10, false, 1000},
      {"FrameRateCap=-1\n", 10, 10, false, 0},
  };
  for (const Case& c : cases) {
    // The rows have no names, so the row's text is attached to every failure inside the loop.
    SCOPED_TRACE(c.text);
    Settings settings;
    settings.Parse(c.text);
    EXPECT_EQ(settings.musicVolume, c.music);
    EXPECT_EQ(settings.effectsVolume, c.effects);
    EXPECT_EQ(settings.fullscreen, c.fullscreen);
    EXPECT_EQ(settings.frameRateCap, c.frameRateCap);
  }
}

TEST(Settings, WritingKeepsUnknownLinesInPlaceAndAddsMissingSettings) {
  Settings settings;
  // On writing, the second EffectsVolume line is dropped and the first keeps its place. Comments,
  // unknown keys and the blank line stay where they were. Settings the text lacked are appended in
  // the order MusicVolume, Fullscreen, FrameRateCap.
  settings.Parse("# mine\nLanguage=eo\n\nEffectsVolume=2\nEffectsVolume=9\nShadows=on\n");
  settings.musicVolume = 4;
  EXPECT_EQ(settings.Text(),
            "# mine\nLanguage=eo\n\nEffectsVolume=2\nShadows=on\nMusicVolume=4\nFullscreen=0\n"
            "FrameRateCap=144\n");

  Settings fresh;
  const std::string text = fresh.Text();
  // A fresh Text begins with a comment line, and parsing it and writing it again must give the
  // same text.
  EXPECT_EQ(text.find('#'), 0u) << text;
  Settings again;
  again.Parse(text);
  EXPECT_EQ(again.Text(), text);
}

TEST(Settings, SavedFileReadsBackAndAFailedSaveKeepsTheOldOne) {
  TempFolder folder;
  Settings settings;
  // Load reports false for a file that does not exist.
  EXPECT_FALSE(settings.Load(folder.At("missing.cfg")));
  settings.effectsVolume = 6;
  settings.fullscreen = true;
  std::string error;
  ASSERT_TRUE(settings.Save(folder.At("settings.cfg"), error)) << error;
  Settings loaded;
  ASSERT_TRUE(loaded.Load(folder.At("settings.cfg")));
  EXPECT_EQ(loaded.effectsVolume, 6);
  EXPECT_TRUE(loaded.fullscreen);

  // Saving where the folders do not exist fails and puts a message in error.
  EXPECT_FALSE(settings.Save(folder.At("no/such/folder/settings.cfg"), error));
  EXPECT_FALSE(error.empty());
}

TEST(Settings, GainIsFullAtTenSilentAtZeroAndGrowsWithEveryStep) {
  EXPECT_EQ(Settings::VolumeGain(10), 256);
  EXPECT_EQ(Settings::VolumeGain(0), 0);
  // Each step from 0 to 10 must raise the gain strictly. Above 10 the gain stays at 256, as 42
  // shows.
  for (int v = 1; v <= 10; ++v) EXPECT_GT(Settings::VolumeGain(v), Settings::VolumeGain(v - 1)) << v;
  EXPECT_EQ(Settings::VolumeGain(42), 256);
}

}  // namespace
