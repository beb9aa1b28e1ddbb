// Files the game writes when the disk cannot take them: nothing half-written, nothing counted
// that was not saved, and the player told.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_size_limit.h"
#include "game_run.h"

namespace {

int Occurrences(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(SafeWrites, AFullDiskCountsNoScreenshotAndReportsTheLostOptions) {
  GameFolder folder;
  folder.WriteFile("script.txt",
                   "5 key tap Grave\n7 type map dm1 1\n30 key tap Enter\n32 key tap Grave\n"
                   "100 key tap F12\n110 key tap F12\n");
  // A folder where the options file goes: it can be neither read nor replaced.
  std::filesystem::create_directories(folder.At("Data/Prefs.dat"));
  {
    // Below a screenshot's 1,440,018 bytes; the game's small files still fit.
    FileSizeLimit limit(1000000);
    ASSERT_EQ(folder.Run({"-d3d", "--fixed-step", "--script", folder.At("script.txt"), "--console-log",
                          folder.At("console.txt"), "--frames", "130"}),
              0)
        << folder.Errors();
  }
  const std::string console = folder.ReadFile("console.txt");
  // The failed shot did not take its number: the second try uses it again.
  EXPECT_EQ(Occurrences(console, "Unable to save screenshot \"Screenshots\\Screen0.tga\": "), 2) << console;
  EXPECT_NE(console.find("File too large"), std::string::npos) << console;
  EXPECT_TRUE(std::filesystem::is_empty(folder.At("Screenshots")));
  EXPECT_NE(folder.ReadFile("Log.txt").find("Unable to save the options: cannot replace"), std::string::npos)
      << folder.ReadFile("Log.txt");
}

}  // namespace
