// A real game started from the console on the real binary, headless, on both back ends: the
// map loads, everybody spawns, the camera finds the player, who runs and wears armour.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

struct Rgb {
  int r, g, b;
};

// A screenshot: 800 x 600, 24 bits, bottom row first.
class Screenshot {
 public:
  explicit Screenshot(std::string bytes) : bytes(std::move(bytes)) {}
  bool Valid() const {
    return bytes.size() == 18u + 800u * 600u * 3u && bytes[2] == 2 && Byte(12) + 256 * Byte(13) == 800 &&
           Byte(14) + 256 * Byte(15) == 600 && Byte(16) == 24;
  }
  Rgb At(int x, int y) const {
    const std::size_t offset = 18 + (static_cast<std::size_t>(599 - y) * 800 + x) * 3;
    return {Byte(offset + 2), Byte(offset + 1), Byte(offset)};
  }

 private:
  int Byte(std::size_t i) const { return static_cast<unsigned char>(bytes[i]); }
  std::string bytes;
};

struct Point {
  double x, y;
};

// Centres of the soldiers' olive helmets: nothing else on a map is that colour.
std::vector<Point> Helmets(const Screenshot& shot) {
  struct Cluster {
    Point first;
    double sumX = 0, sumY = 0;
    int count = 0;
  };
  std::vector<Cluster> clusters;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const Rgb c = shot.At(x, y);
      if (!(c.g > c.r + 5 && c.g > c.b + 20)) continue;
      Cluster* home = nullptr;
      for (Cluster& cluster : clusters)
        if (std::abs(cluster.first.x - x) < 15 && std::abs(cluster.first.y - y) < 15) home = &cluster;
      if (!home) home = &clusters.emplace_back(Cluster{{double(x), double(y)}});
      home->sumX += x;
      home->sumY += y;
      home->count += 1;
    }
  std::vector<Point> centres;
  for (const Cluster& c : clusters)
    if (c.count >= 20) centres.push_back({c.sumX / c.count, c.sumY / c.count});
  return centres;
}

// The helmet nearest to where the camera keeps the player's head.
Point PlayerHelmet(const Screenshot& shot) {
  const Point head{400, 282};
  Point best{-1000, -1000};
  for (const Point& p : Helmets(shot))
    if (std::hypot(p.x - head.x, p.y - head.y) < std::hypot(best.x - head.x, best.y - head.y)) best = p;
  return best;
}

// The widest run of dark pixels across the player's spine, a little below the helmet.
int SpineWidth(const Screenshot& shot, Point helmet) {
  int widest = 0;
  for (int y = int(helmet.y) + 14; y < int(helmet.y) + 20; ++y) {
    int run = 0;
    for (int x = int(helmet.x) - 10; x < int(helmet.x) + 10; ++x) {
      const Rgb c = shot.At(x, y);
      run = c.r < 110 && c.g < 110 && c.b < 110 ? run + 1 : 0;
      widest = std::max(widest, run);
    }
  }
  return widest;
}

// count taps of the key, two frames apart from frame `from` on.
std::string Taps(int from, const std::string& key, int count) {
  std::string lines;
  for (int i = 0; i < count; ++i) lines += std::to_string(from + 2 * i) + " key tap " + key + "\n";
  return lines;
}

std::vector<std::string> RunOptions(GameFolder& folder, const std::string& renderer, int frames) {
  return {renderer,   "--fixed-step",          "--seed",        "1",
          "--script", folder.At("script.txt"), "--console-log", folder.At("console.txt"),
          "--frames", std::to_string(frames)};
}

class GamePlay : public testing::TestWithParam<const char*> {};

TEST_P(GamePlay, TheMapCommandStartsAGameWhereThePlayerSpawnsRunsAndWearsArmour) {
  GameFolder folder;
  // Everybody spawns 300 units after the start, near frame 320; the camera settles on the player.
  // The player alone: bots would fight it and could knock its helmet off before the pictures.
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 1") + "450 key tap F12\n" +
                                     ConsoleCommand(460, "give armour") +
                                     "510 key tap F12\n"
                                     "520 key down RightArrow\n"
                                     "580 key tap F12\n"
                                     "590 key up RightArrow\n");
  ASSERT_EQ(folder.Run(RunOptions(folder, GetParam(), 600)), 0) << folder.Errors();

  const std::string console = folder.ReadFile("console.txt");
  EXPECT_NE(console.find("Loading map dm1.qfm...\nLoad successful.\n"), std::string::npos) << console;
  EXPECT_NE(folder.ReadFile("Log.txt").find("Average SF for game: "), std::string::npos);

  const Screenshot standing(folder.ReadFile("Screenshots/Screen0.tga"));
  const Screenshot armoured(folder.ReadFile("Screenshots/Screen1.tga"));
  const Screenshot running(folder.ReadFile("Screenshots/Screen2.tga"));
  ASSERT_TRUE(standing.Valid() && armoured.Valid() && running.Valid());

  const Point still = PlayerHelmet(standing);
  EXPECT_NEAR(still.x, 400, 20);
  EXPECT_NEAR(still.y, 282, 20);
  // Running right, the player draws ahead of the camera that follows it.
  const Point moving = PlayerHelmet(running);
  EXPECT_GT(moving.x, still.x + 25);
  EXPECT_NEAR(moving.y, still.y, 10);

  EXPECT_LE(SpineWidth(standing, still), 2);
  // Only OpenGL draws wide lines; the software back end keeps every line one pixel wide.
  if (std::string(GetParam()) == "-ogl") {
    EXPECT_GE(SpineWidth(armoured, PlayerHelmet(armoured)), 4);
  }
}

INSTANTIATE_TEST_SUITE_P(BothBackEnds, GamePlay, testing::Values("-ogl", "-d3d"),
                         [](const testing::TestParamInfo<const char*>& info) { return std::string(info.param + 1); });

TEST(GameStart, UnsupportedModesAndUnreadableMapsGoBackToTheFrontEnd) {
  GameFolder folder;
  folder.WriteFile("Data/Maps/broken.qfm", std::string("\x40\x00\x00\x00short", 9));
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 6 ctf") + ConsoleCommand(40, "fraglimit") +
                                     ConsoleCommand(80, "map broken") + ConsoleCommand(120, "fraglimit"));
  ASSERT_EQ(folder.Run(RunOptions(folder, "-d3d", 160)), 0) << folder.Errors();
  const std::string console = folder.ReadFile("console.txt");
  EXPECT_NE(console.find("Load successful.\nGame type not supported.\n"), std::string::npos) << console;
  EXPECT_NE(console.find("Loading map broken.qfm...\nUnable to read map \"Data\\Maps\\broken.qfm\": "),
            std::string::npos)
      << console;
  // "fraglimit" answers only while a game runs.
  EXPECT_EQ(console.find("fraglimit: "), std::string::npos) << console;
}

TEST(GameStart, AMapThatCannotBeReadLeavesTheRunningGameAsItWas) {
  GameFolder folder;
  folder.WriteFile("Data/Maps/broken.qfm", std::string("\x40\x00\x00\x00short", 9));
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 1") + ConsoleCommand(40, "fraglimit 7") +
                                     ConsoleCommand(80, "map nosuchmap") + ConsoleCommand(120, "map broken") +
                                     ConsoleCommand(160, "fraglimit"));
  ASSERT_EQ(folder.Run(RunOptions(folder, "-d3d", 200)), 0) << folder.Errors();
  const std::string console = folder.ReadFile("console.txt");
  EXPECT_NE(console.find("Unable to open map \"Data\\Maps\\nosuchmap.qfm\"..."), std::string::npos) << console;
  EXPECT_NE(console.find("Unable to read map \"Data\\Maps\\broken.qfm\": "), std::string::npos) << console;
  // The same game answers, with the limit set before the typing mistakes.
  EXPECT_NE(console.find("\nfraglimit: 7\n"), std::string::npos) << console;
}

TEST(GameStart, AHundredAndTwentyEightSoldiersSpawnOnTheLargeMap) {
  GameFolder folder;
  folder.WriteFile("script.txt", ConsoleCommand(5, "map expanse 200") + "390 key tap F12\n");
  ASSERT_EQ(folder.Run(RunOptions(folder, "-ogl", 400)), 0) << folder.Errors();
  const Screenshot shot(folder.ReadFile("Screenshots/Screen0.tga"));
  ASSERT_TRUE(shot.Valid());
  // They stand in stacks on the spawn points in view.
  EXPECT_GE(Helmets(shot).size(), 5u);
  EXPECT_EQ(folder.ReadFile("Log.txt").find("ERROR"), std::string::npos);
}

TEST(GamePause, PFreezesTheWholeMatchWhileTheConsoleStillAnswers) {
  GameFolder folder;
  // Bots running about and shooting; paused from frame 500 to 770, pictures 200 frames apart.
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 6") +
                                     "500 key tap P\n"
                                     "510 key tap F12\n"
                                     "710 key tap F12\n" +
                                     ConsoleCommand(720, "fraglimit") +
                                     "770 key tap P\n"
                                     "850 key tap F12\n");
  ASSERT_EQ(folder.Run(RunOptions(folder, "-d3d", 860)), 0) << folder.Errors();
  const std::string paused = folder.ReadFile("Screenshots/Screen0.tga");
  const std::string later = folder.ReadFile("Screenshots/Screen1.tga");
  const std::string resumed = folder.ReadFile("Screenshots/Screen2.tga");
  ASSERT_TRUE(Screenshot(paused).Valid() && Screenshot(resumed).Valid());
  EXPECT_TRUE(paused == later) << "something moved while paused";
  EXPECT_FALSE(later == resumed) << "nothing moved after P again";
  EXPECT_NE(folder.ReadFile("console.txt").find(">fraglimit\nfraglimit: 30\n"), std::string::npos);
}

TEST(Controls, JumpReboundInTheMenuJumpsWithTheNewKeyAfterARestart) {
  GameFolder folder;
  // Main menu: Options; its Controls entry; the Jump row; then J.
  folder.WriteFile("script.txt", Taps(5, "DownArrow", 3) + "11 key tap Enter\n" + Taps(13, "DownArrow", 8) +
                                     "30 key tap Enter\n" + Taps(32, "DownArrow", 4) +
                                     "40 key tap Enter\n"
                                     "42 key tap J\n");
  ASSERT_EQ(folder.Run(RunOptions(folder, "-d3d", 50)), 0) << folder.Errors();
  EXPECT_NE(folder.ReadFile("Data/binds.cfg").find("\nJump=J\n"), std::string::npos);

  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 1") +
                                     "450 key tap F12\n"
                                     "460 key tap Numpad0\n"  // the old key does nothing now
                                     "475 key tap F12\n"
                                     "480 key tap J\n"
                                     "495 key tap F12\n");
  ASSERT_EQ(folder.Run(RunOptions(folder, "-d3d", 500)), 0) << folder.Errors();
  const Screenshot standing(folder.ReadFile("Screenshots/Screen0.tga"));
  const Screenshot afterOldKey(folder.ReadFile("Screenshots/Screen1.tga"));
  const Screenshot jumping(folder.ReadFile("Screenshots/Screen2.tga"));
  ASSERT_TRUE(standing.Valid() && afterOldKey.Valid() && jumping.Valid());
  const Point still = PlayerHelmet(standing);
  EXPECT_NEAR(PlayerHelmet(afterOldKey).y, still.y, 2);
  EXPECT_LT(PlayerHelmet(jumping).y, still.y - 10);
}

}  // namespace
