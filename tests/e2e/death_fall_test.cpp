// The real binary, headless: a player who runs off a ledge falls below the map, comes apart
// and is told so; 300 units later it is back on the ledge, and the same run ends the same way.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game_run.h"
#include "map/game_map.h"

namespace {

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// The red of the blood sprites, faded towards the white sky, in the middle of the view where the HUD's red bars and
// kill lines never reach.
int BloodPixels(const std::string& tga) {
  if (tga.size() != 18u + 800u * 600u * 3u) return -1;
  int count = 0;
  for (int y = 150; y < 550; ++y)
    for (int x = 150; x < 650; ++x) {
      const std::size_t i = 18 + (static_cast<std::size_t>(599 - y) * 800 + x) * 3;
      const int b = static_cast<unsigned char>(tga[i]), g = static_cast<unsigned char>(tga[i + 1]),
                r = static_cast<unsigned char>(tga[i + 2]);
      if (r > g + 25 && r > b + 25 && std::abs(g - b) < 20) ++count;
    }
  return count;
}

class DeathByFalling : public testing::TestWithParam<const char*> {};

TEST_P(DeathByFalling, ThePlayerRunsOffALedgeDiesInPiecesAndComesBack) {
  GameFolder folder;
  // One short ledge with the spawn point on it: running right is the only way off.
  GameMap ledge;
  ledge.name = "Ledge";
  ledge.addPlatform(0, 0, 120, 20);
  ledge.spawnPoints.push_back({40, -12, 0});
  ledge.rebuildBounds();
  ASSERT_TRUE(ledge.save(folder.At("Data/Maps/ledge.qfm")));

  // The player appears near frame 320 and runs; it is off the ledge and 250 units down some 100
  // frames later. The first picture is taken just after, the second once it is back.
  folder.WriteFile("script.txt", ConsoleCommand(5, "map ledge 1") +
                                     "330 key down RightArrow\n"
                                     "470 key tap F12\n"
                                     "800 key tap F12\n");
  ASSERT_EQ(folder.Run({GetParam(), "--fixed-step", "--seed", "3", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("console.txt"), "--frames", "1000"}),
            0)
      << folder.Errors();

  const std::string console = folder.ReadFile("console.txt");
  // Held right, the player runs off again after coming back.
  EXPECT_EQ(Count(console, "# [ Player missed his step ]\n"), 2) << console;
  EXPECT_EQ(folder.ReadFile("Log.txt").find("ERROR"), std::string::npos);

  // Just after the fall the camera, still on its way down, shows the blood of the pieces;
  // once the player is back on the ledge there is none left.
  const int justDead = BloodPixels(folder.ReadFile("Screenshots/Screen0.tga"));
  const int backAgain = BloodPixels(folder.ReadFile("Screenshots/Screen1.tga"));
  EXPECT_GT(justDead, 50);
  EXPECT_EQ(backAgain, 0);
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, DeathByFalling, testing::Values("-ogl", "-d3d"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param + 1); });

}  // namespace
