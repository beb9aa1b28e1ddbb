// A match needs nothing but its files: this program makes no application, renderer, window or
// sound device, so anything in the match that still reached for one would crash it here.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "game/game.h"
#include "game_run.h"

namespace {

struct Played {
  int killLines = 0;
  int sounds = 0;
  std::uint64_t checksum = 0;
};

Played PlayAlone(const std::string& folder, int frames) {
  GameMap map;
  std::FILE* file = std::fopen((folder + "/Data/Maps/dm1.qfm").c_str(), "rb");
  EXPECT_NE(file, nullptr);
  if (!file) return {};
  EXPECT_TRUE(map.read(file).ok);
  std::fclose(file);
  GameSetUp setUp;
  setUp.seed = 7;
  Game game(8, Game::kFreeForAll, setUp);
  game.TakeMap(std::move(map));
  game.SetUpPlayers();
  Played played;
  MatchEvents events;
  for (int frame = 0; frame < frames; ++frame) {
    game.RunFrame(FrameInput{});
    game.TakeEvents(events);
    for (const MatchEvent& event : events) {
      if (event.kind == MatchEvent::kConsoleLine && event.text.rfind("# [", 0) == 0) ++played.killLines;
      if (event.kind == MatchEvent::kPlaySound) ++played.sounds;
    }
  }
  played.checksum = game.PlayChecksum();
  return played;
}

TEST(MatchAlone, AMatchBuiltFromFilesPlaysAThousandFramesWithNothingAroundIt) {
  GameFolder folder;
  const std::filesystem::path before = std::filesystem::current_path();
  std::filesystem::current_path(folder.Path());
  const Played first = PlayAlone(folder.Path(), 1000);
  const Played again = PlayAlone(folder.Path(), 1000);
  std::filesystem::current_path(before);
  // Bots fight and die, and the sounds leave as events for whoever would play them.
  EXPECT_GT(first.killLines, 0);
  EXPECT_GT(first.sounds, 0);
  EXPECT_EQ(first.checksum, again.checksum);
}

}  // namespace
