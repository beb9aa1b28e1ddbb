// The map check plays bots on a small map with planted faults and marks them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app_fixture.h"
#include "game/game.h"
#include "game/map_check.h"
#include "game_run.h"

namespace {

TEST(MapCheck, FindsASpawnPointOverAPitAndAWeaponOutOfReach) {
  ScopedApplication scoped;
  for (const char* file : {"Data/QFwep.wtb", "Data/BotFiles/Bots.cfg", "Data/LDefault.qfv", "Data/UDefault.qfv"})
    scoped.Folder().WriteFile(file, ReadWholeFile(SourcePath(file)));
  GameMap map;
  // One platform spans x from -300 to 300. The spawn point at x = 700 lies past its end, and the
  // RL at y = -3000 sits far above anything.
  map.addPlatform(-300, 0, 300, 40);
  map.spawnPoints = {{-200, -20, 0}, {200, -20, 0}, {700, -20, 0}};
  Powerup reachable;
  reachable.kind = Powerup::kWeapon;
  reachable.itemName = "M4";
  reachable.position = {0, -20};
  Powerup outOfReach = reachable;
  outOfReach.itemName = "RL";
  outOfReach.position = {100, -3000};
  map.powerups = {reachable, outOfReach};
  map.rebuildBounds();
  // Nine clients, so bots play the map. The frag limit of 1 << 30 keeps the match from ending on
  // frags during the check.
  auto match = std::make_unique<Game>(9, Game::kFreeForAll, App().NewGameSetUp(true));
  match->TakeMap(std::move(map));
  match->SetFragLimit(1 << 30);
  match->SetUpPlayers();

  // The run length given is 60 * 80 = 4800.
  const MapCheckReport report = CheckMap(*match, 60 * 80);
  EXPECT_EQ(report.pitSpawns, 1);
  EXPECT_EQ(report.weaponsNeverTaken, 1);
  EXPECT_GT(report.falls, 0);
  // A mark matches only if both its point and its text are exactly equal.
  const auto marked = [&report](WorldPoint at, const std::string& what) {
    for (const MapCheckMark& mark : report.marks)
      if (mark.at == at && mark.what == what) return true;
    return false;
  };
  EXPECT_TRUE(marked({700, -20}, "spawn point over a pit"));
  EXPECT_TRUE(marked({100, -3000}, "RL never taken"));
  EXPECT_FALSE(marked({0, -20}, "M4 never taken"));
  // MapCheckLines gives one line per mark and one line more.
  EXPECT_EQ(MapCheckLines(report).size(), report.marks.size() + 1);
}

}  // namespace
