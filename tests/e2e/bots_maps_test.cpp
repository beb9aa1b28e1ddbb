// Eight bots on every shipped map for two game minutes in the real binary, headless, read
// back from --stats: nobody falls off a map, where the map is a jetpack climb the bots fly, and
// team games fight as free-for-all ones do.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "game_run.h"

namespace {

// The value of key in a line of "key=value" fields; -1 when it is missing.
int Field(const std::string& line, const std::string& key) {
  const std::size_t at = line.find(" " + key + "=");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + key.size() + 2);
}

std::vector<std::string> SoldierLines(const std::string& stats) {
  std::vector<std::string> lines;
  for (std::size_t at = stats.find("soldier "); at != std::string::npos; at = stats.find("\nsoldier ", at)) {
    if (stats[at] == '\n') ++at;
    lines.push_back(stats.substr(at, stats.find('\n', at) - at));
  }
  return lines;
}

struct Match {
  const char* map;
  const char* mode;
  bool jetpackClimb;
  int leastDeaths = 1;
};

// Deaths of two game minutes with 8 bots in a team game that fights: one a bot-minute (the
// forts' team game gave 3 when its bots kept to their side, the caves' 7 to 15 and the open
// field's 3 when the maps kept the teams apart).
constexpr int kTeamDeathFloor = 16;

void PrintTo(const Match& match, std::ostream* out) { *out << match.map << " " << match.mode; }

class BotsOnEveryMap : public testing::TestWithParam<Match> {};

TEST_P(BotsOnEveryMap, NobodyFallsOffAndOnTheSpireTheyFly) {
  const Match& match = GetParam();
  GameFolder folder;
  // The game starts near frame 40; two game minutes later the run stops and the statistics
  // are written. The player stands idle; the frag limit is out of reach.
  folder.WriteFile("script.txt", ConsoleCommand(5, std::string("map ") + match.map + " 9 " + match.mode) +
                                     ConsoleCommand(60, "fraglimit 100000"));
  ASSERT_EQ(folder.Run({"-d3d", "--fixed-step", "--seed", "1", "--script", folder.At("script.txt"), "--stats",
                        folder.At("stats.txt"), "--frames", std::to_string(40 + 2 * 60 * 80)}),
            0)
      << folder.Errors();

  const std::string stats = folder.ReadFile("stats.txt");
  const std::vector<std::string> soldiers = SoldierLines(stats);
  ASSERT_EQ(soldiers.size(), 9u) << stats;
  int deaths = 0, falls = 0, bursts = 0;
  for (const std::string& line : soldiers) {
    deaths += Field(line, "deaths");
    falls += Field(line, "fell");
    bursts += Field(line, "jetbursts");
  }
  EXPECT_GE(deaths, match.leastDeaths) << "the bots fight";
  EXPECT_EQ(falls, 0) << stats;
  if (match.jetpackClimb) {
    EXPECT_GT(bursts, 0) << stats;
  }
}

INSTANTIATE_TEST_SUITE_P(
    ShippedMaps, BotsOnEveryMap,
    // Team bots that turned back at every wall stayed in their own fort; in the caves those
    // coming from the east met each step under the roof, where no jump clears it, and on the
    // open field nobody got over a tree's trunk without a jetpack.
    testing::Values(Match{"dm1", "ffa", false}, Match{"expanse", "ffa", false}, Match{"forts", "ffa", false},
                    Match{"forts", "team", false, kTeamDeathFloor}, Match{"spire", "ffa", true},
                    Match{"springs", "ffa", false}, Match{"shaft", "ffa", true}, Match{"caves", "ffa", false},
                    Match{"caves", "team", false, kTeamDeathFloor}, Match{"towers", "team", false},
                    Match{"duel", "ffa", false}, Match{"bases", "team", false}, Match{"cascade", "ffa", false},
                    Match{"field", "ffa", false}, Match{"field", "team", false, kTeamDeathFloor}),
    [](const testing::TestParamInfo<Match>& info) { return std::string(info.param.map) + "_" + info.param.mode; });

}  // namespace
