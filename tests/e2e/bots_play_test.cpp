// Bots in a real game on the real binary, headless: with bot chat on they greet and talk on
// the console, the bots seen around the player keep moving over the map, and Normal bots play
// a seeded game exactly as they always have.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

struct Point {
  double x, y;
};

// Centres of the soldiers' olive helmets in a 24-bit screenshot (bottom row first).
std::vector<Point> Helmets(const std::string& tga) {
  std::vector<Point> centres;
  if (tga.size() != 18u + 800u * 600u * 3u) return centres;
  struct Cluster {
    Point first;
    double sumX = 0, sumY = 0;
    int count = 0;
  };
  std::vector<Cluster> clusters;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      const std::size_t at = 18 + (static_cast<std::size_t>(599 - y) * 800 + x) * 3;
      const int b = static_cast<unsigned char>(tga[at]), g = static_cast<unsigned char>(tga[at + 1]),
                r = static_cast<unsigned char>(tga[at + 2]);
      if (!(g > r + 5 && g > b + 20)) continue;
      Cluster* home = nullptr;
      for (Cluster& cluster : clusters)
        if (std::abs(cluster.first.x - x) < 15 && std::abs(cluster.first.y - y) < 15) home = &cluster;
      if (!home) home = &clusters.emplace_back(Cluster{{double(x), double(y)}});
      home->sumX += x;
      home->sumY += y;
      home->count += 1;
    }
  for (const Cluster& c : clusters)
    if (c.count >= 20) centres.push_back({c.sumX / c.count, c.sumY / c.count});
  return centres;
}

// The options record: the player "Tester", no sound or music, bot chat on.
std::string ChattyOptions() {
  std::string record(36, '\0');
  record.replace(0, 6, "Tester");
  record[24] = 2;  // graphics quality, little-endian
  record[31] = 1;  // bot chat
  return record;
}

TEST(BotsPlay, BotsTalkAndKeepMovingOverTheMap) {
  GameFolder folder;
  folder.WriteFile("Data/Prefs.dat", ChattyOptions());
  // Everybody enters near frame 320. The player, immortal and without input, stands still, so
  // once the camera has settled on it (by frame 500) the view stays put.
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 6") + ConsoleCommand(60, "god") +
                                     "520 key tap F12\n"
                                     "820 key tap F12\n");
  ASSERT_EQ(folder.Run({"--fixed-step", "--seed", "3", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("console.txt"), "--frames", "840"}),
            0)
      << folder.Errors();

  // Lines said by bots read "Name: line", with the names of the shipped profiles.
  const std::string console = folder.ReadFile("console.txt");
  const std::string botFile = folder.ReadFile("Data/BotFiles/Bots.cfg");
  std::string names;
  const std::regex nameLine("\\bname=([A-Za-z]+)");
  for (auto it = std::sregex_iterator(botFile.begin(), botFile.end(), nameLine); it != std::sregex_iterator(); ++it) {
    if (!names.empty()) names += '|';
    names += (*it)[1].str();
  }
  ASSERT_FALSE(names.empty());
  EXPECT_TRUE(std::regex_search(console, std::regex("(^|\n)(" + names + ")(_[0-9]+)?: [^\n]+"))) << console;
  EXPECT_EQ(console.find("Tester: "), std::string::npos) << "the player never speaks";

  // Every helmet in the first picture, except the player's at the centre of the view, counts
  // as gone from its place when no helmet is within 12 pixels of it 300 frames later.
  const std::vector<Point> before = Helmets(folder.ReadFile("Screenshots/Screen0.tga"));
  const std::vector<Point> later = Helmets(folder.ReadFile("Screenshots/Screen1.tga"));
  int bots = 0, left = 0;
  for (const Point& p : before) {
    if (std::hypot(p.x - 400, p.y - 282) < 30) continue;
    ++bots;
    bool stayed = false;
    for (const Point& q : later) stayed = stayed || std::hypot(p.x - q.x, p.y - q.y) < 12;
    left += stayed ? 0 : 1;
  }
  ASSERT_GT(bots, 0) << "no bot in view";
  EXPECT_GT(left, 0);
}

// Normal is the bots' own rules and nothing more: a seeded free-for-all game of Normal bots
// gives the very kills, in order, that it gave before the other levels learnt their skills.
TEST(BotsPlay, NormalBotsKillAsTheyAlwaysHave) {
  GameFolder folder;
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 9"));
  ASSERT_EQ(folder.Run({"-d3d", "--fixed-step", "--seed", "5", "--script", folder.At("script.txt"), "--console-log",
                        folder.At("console.txt"), "--frames", std::to_string(40 + 60 * 80)}),
            0)
      << folder.Errors();
  std::istringstream console(folder.ReadFile("console.txt"));
  std::string kills;
  for (std::string line; std::getline(console, line);)
    if (line.rfind("# ", 0) == 0) kills += line + "\n";
  EXPECT_EQ(kills, ReadWholeFile(SourcePath("tests/e2e/references/normal_bots_kill_log.txt")));
}

}  // namespace
