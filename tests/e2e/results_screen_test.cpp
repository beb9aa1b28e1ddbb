// A whole game in the real binary, headless, on both back ends: bots play to a frag limit of
// one, the screen fades into the podium, which stays until Escape goes back to the menus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_run.h"

namespace {

// A screenshot: 800 x 600, 24 bits, bottom row first.
class Screenshot {
 public:
  explicit Screenshot(std::string bytes) : bytes(std::move(bytes)) {}
  bool Valid() const { return bytes.size() == 18u + 800u * 600u * 3u; }
  // Sum of the three channels at a screen position.
  int Level(int x, int y) const {
    const std::size_t offset = 18 + (static_cast<std::size_t>(599 - y) * 800 + x) * 3;
    return Byte(offset) + Byte(offset + 1) + Byte(offset + 2);
  }
  int DarkIn(int x1, int y1, int x2, int y2) const {
    int dark = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) dark += Level(x, y) < 300 ? 1 : 0;
    return dark;
  }

 private:
  int Byte(std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
  std::string bytes;
};

class ResultsScreen : public testing::TestWithParam<const char*> {};

TEST_P(ResultsScreen, TheFirstFragEndsTheGameAndThePodiumStaysUntilEscape) {
  GameFolder folder;
  // Four bots' worth of fighting ends long before frame 3000; the fade takes 260 frames more.
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 4") + ConsoleCommand(60, "fraglimit 1") +
                                     "3000 key tap F12\n" + ConsoleCommand(3010, "fraglimit") +
                                     "3050 key tap Escape\n" + ConsoleCommand(3060, "fraglimit"));
  ASSERT_EQ(folder.Run({GetParam(), "--fixed-step", "--seed", "1", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("console.txt"), "--frames", "3100"}),
            0)
      << folder.Errors();

  const std::string console = folder.ReadFile("console.txt");
  EXPECT_NE(console.find("\n# [ "), std::string::npos) << console;
  // The game still exists under the results screen and is gone after Escape.
  const std::size_t answer = console.find("fraglimit: 1\n");
  EXPECT_NE(answer, std::string::npos) << console;
  EXPECT_EQ(console.find("fraglimit: ", answer + 1), std::string::npos) << console;

  const Screenshot shot(folder.ReadFile("Screenshots/Screen0.tga"));
  ASSERT_TRUE(shot.Valid());
  // White above the skyline, black podium edges with white inside, figures on the blocks
  // and the way back written below.
  EXPECT_EQ(shot.DarkIn(0, 0, 799, 15), 0);
  EXPECT_GE(shot.Level(390, 330), 750);
  EXPECT_LT(shot.Level(400, 280), 100);
  EXPECT_LT(shot.Level(325, 330), 100);
  EXPECT_GT(shot.DarkIn(385, 240, 415, 279), 10);
  EXPECT_GT(shot.DarkIn(335, 260, 365, 299), 10);
  EXPECT_GT(shot.DarkIn(435, 280, 465, 319), 10);
  EXPECT_GT(shot.DarkIn(200, 565, 600, 595), 20);
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, ResultsScreen, testing::Values("-ogl", "-d3d"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param + 1); });

}  // namespace
