// The real binary, headless, with --stats: a player who takes the jetpack lying on a ledge
// and runs off it twice finds both falls, the pickup and the time played in the statistics
// written when the program stops.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "game_run.h"
#include "map/game_map.h"

namespace {

std::string Line(const std::string& text, const std::string& start) {
  const std::size_t at = text.find("\n" + start);
  if (at == std::string::npos) return "";
  return text.substr(at + 1, text.find('\n', at + 1) - at - 1);
}

TEST(StatsFile, FallsPickupsAndGameTimeOfARealGame) {
  GameFolder folder;
  GameMap ledge;
  ledge.name = "Long Ledge";
  ledge.addPlatform(0, 0, 120, 20);
  ledge.spawnPoints.push_back({40, -12, 0});
  Powerup jetpack;
  jetpack.kind = Powerup::kJetpack;
  jetpack.position = {70, -12};
  ledge.powerups.push_back(jetpack);
  ledge.rebuildBounds();
  ASSERT_TRUE(ledge.save(folder.At("Data/Maps/ledge.qfm")));

  // The player enters near frame 330 and, holding right, runs off the ledge in every life.
  folder.WriteFile("script.txt", ConsoleCommand(5, "map ledge 1") + "330 key down RightArrow\n");
  ASSERT_EQ(folder.Run({"--fixed-step", "--seed", "5", "--script", folder.At("script.txt"), "--stats",
                        folder.At("stats.txt"), "--frames", "1000"}),
            0)
      << folder.Errors();

  const std::string stats = "\n" + folder.ReadFile("stats.txt");
  EXPECT_EQ(Line(stats, "quillfray-stats "), "quillfray-stats 1");
  EXPECT_EQ(Line(stats, "map "), "map Long Ledge");
  EXPECT_EQ(Line(stats, "mode "), "mode ffa");
  EXPECT_EQ(Line(stats, "seed "), "seed 5");
  EXPECT_EQ(Line(stats, "extent "), "extent 0 0 120 20");
  // The game starts some 25 frames into the run: about 975 frames of 1/80 s are played.
  const std::string time = Line(stats, "time ");
  ASSERT_TRUE(std::regex_match(time, std::regex("time 1[12]\\.[0-9]"))) << time;

  const std::string player = Line(stats, "soldier slot=0 ");
  EXPECT_NE(player.find(" deaths=2 "), std::string::npos) << player;
  EXPECT_NE(player.find(" fell=2 "), std::string::npos) << player;
  EXPECT_NE(player.find(" suicides=2 "), std::string::npos) << player;
  EXPECT_NE(player.find(" lives=2 "), std::string::npos) << player;
  EXPECT_NE(player.find(" powerups=jetpack:1 "), std::string::npos) << player;
  EXPECT_NE(player.find(" held=Platinum:"), std::string::npos) << player;
  EXPECT_TRUE(std::regex_search(player, std::regex(" name=[^ ].*$"))) << player;
  EXPECT_EQ(Line(stats, "powerup "), "powerup index=0 kind=jetpack x=70 y=-12 taken=1 item=None");
}

// A folder that cannot take the file is refused at the start (the command-line tests); one that
// can, but where the file still cannot be put, is found only when the game ends.
TEST(StatsFile, AFileThatCannotBeWrittenIsLoggedAndTheGameGoesOn) {
  GameFolder folder;
  folder.WriteFile("script.txt", ConsoleCommand(5, "map dm1 2"));
  folder.WriteFile("stats.txt/a folder in the way", "");
  ASSERT_EQ(folder.Run({"--fixed-step", "--seed", "5", "--script", folder.At("script.txt"), "--stats",
                        folder.At("stats.txt"), "--frames", "200"}),
            0)
      << folder.Errors();
  EXPECT_NE(folder.ReadFile("Log.txt").find("Unable to write the match statistics"), std::string::npos);
}

}  // namespace
