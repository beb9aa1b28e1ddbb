#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/files.h"
#include "temp_folder.h"

namespace {

TEST(WriteFileSafely, ReplacesTheWholeFileKeepsWhoMayReadItAndLeavesNothingBeside) {
  TempFolder folder;
  folder.WriteFile("Data/Prefs.dat", "an old, longer record");
  const auto privateFile = std::filesystem::perms::owner_read | std::filesystem::perms::owner_write;
  std::filesystem::permissions(folder.At("Data/Prefs.dat"), privateFile);

  std::string error;
  // Game paths are accepted as they are written in the game.
  ASSERT_TRUE(platform::WriteFileSafely(folder.Path() + "\\Data\\Prefs.dat", "new", 3, error)) << error;
  EXPECT_EQ(folder.ReadFile("Data/Prefs.dat"), "new");
  EXPECT_EQ(std::filesystem::status(folder.At("Data/Prefs.dat")).permissions(), privateFile);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.At("Data")), {}), 1);

  // A writer that gives up keeps the old file and leaves no temporary behind.
  EXPECT_FALSE(platform::WriteFileSafely(
      folder.At("Data/Prefs.dat"), [](std::FILE* file) { return std::fputs("half", file) >= 0 && false; }, error));
  EXPECT_EQ(folder.ReadFile("Data/Prefs.dat"), "new");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.At("Data")), {}), 1);
}

}  // namespace
