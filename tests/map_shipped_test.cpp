/*
 * Checks the shipped map files. Each map must load, save back to the same bytes, and keep its
 * spawn points and powerups clear of platforms with a floor just below. A soldier placed at each
 * spawn point must land there, and each map must show the layout it is built around. The last test
 * runs the gen_maps tool into a temporary folder and compares what it writes with the shipped
 * files. Load turns open and read failures into test failures but still returns a map, so the
 * loops go on to the next file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "app_fixture.h"
#include "map/game_map.h"
#include "soldier/soldier.h"
#include "temp_folder.h"

namespace {

// Because the folder path ends in '/', file names can be appended directly.
const std::string kMapFolder = std::string(QF_SOURCE_DIR) + "/Data/Maps/";
// RegeneratingGivesTheSameBytes requires the generator to write exactly this many files, so a new
// map must be added here as well.
const char* const kShipped[] = {"dm1.qfm",   "spire.qfm",  "forts.qfm", "springs.qfm", "expanse.qfm", "shaft.qfm",
                                "caves.qfm", "towers.qfm", "duel.qfm",  "bases.qfm",   "cascade.qfm", "field.qfm"};

GameMap Load(const std::string& fileName) {
  GameMap map;
  // Binary mode keeps the bytes exactly as stored on disk.
  std::FILE* file = std::fopen((kMapFolder + fileName).c_str(), "rb");
  EXPECT_NE(file, nullptr) << fileName;
  if (file == nullptr) return map;
  const MapFileResult result = map.read(file);
  EXPECT_TRUE(result.ok) << fileName << ": " << result.message;
  std::fclose(file);
  return map;
}

// Collects the section names from the weapon table. A section is a line wrapped in brackets. A
// trailing carriage return is stripped first, so files with CRLF line endings match too. The [End]
// marker and the bare "[]" are left out.
std::set<std::string> WeaponSections() {
  std::set<std::string> sections;
  std::ifstream table(std::string(QF_SOURCE_DIR) + "/Data/QFwep.wtb");
  for (std::string line; std::getline(table, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 2 && line.front() == '[' && line.back() == ']' && line != "[End]") {
      sections.insert(line.substr(1, line.size() - 2));
    }
  }
  return sections;
}

// The map is written to a temporary folder, and the copy must match the shipped file byte for
// byte. The name must be set and must not be "Noname".
TEST(ShippedMaps, ReadBackToTheSameBytes) {
  for (const char* name : kShipped) {
    const GameMap map = Load(name);
    EXPECT_FALSE(map.name.empty()) << name;
    EXPECT_NE(map.name, "Noname") << name;
    TempFolder folder;
    ASSERT_TRUE(map.save(folder.At("copy.qfm")).ok);
    EXPECT_EQ(folder.ReadFile("copy.qfm"), ReadWholeFile(kMapFolder + name)) << name;
  }
}

// standsFree puts the 16 x 24 box on the point. A strict overlap fails, so a box that only touches
// a floor passes. A 40-long segment downward must then meet a top face, which leaves at most 28 of
// gap under the box bottom. Across all maps, every weapon section must be placed somewhere, and
// powerups of kinds 0 to 4 must all appear.
TEST(ShippedMaps, SpawnPointsAndPickUpsStandFreeAboveAFloor) {
  const std::set<std::string> sections = WeaponSections();
  ASSERT_EQ(sections.size(), 10u);
  std::set<int> kinds;
  std::set<std::string> weapons;
  for (const char* name : kShipped) {
    const GameMap map = Load(name);
    EXPECT_GE(map.spawnPoints.size(), 8u) << name;
    auto standsFree = [&](float x, float y, const char* what) {
      const WorldRect box{x - 8, y - 12, x + 8, y + 12};
      for (const Platform& p : map.platforms) {
        EXPECT_FALSE(box.overlapsStrictly(p.rect)) << name << " " << what << " at " << x << "," << y;
      }
      const SegmentHit floor = map.findPlatformHit(x, y, x, y + 40, 0);
      EXPECT_EQ(floor.side, kSideTop) << name << " " << what << " at " << x << "," << y;
    };
    for (const SpawnPoint& s : map.spawnPoints) standsFree(s.x, s.y, "spawn point");
    for (const Powerup& p : map.powerups) {
      standsFree(p.position.x, p.position.y, "powerup");
      kinds.insert(p.kind);
      if (p.kind == Powerup::kWeapon) {
        EXPECT_TRUE(sections.count(p.itemName)) << name << " names " << p.itemName;
        weapons.insert(p.itemName);
      }
    }
  }
  EXPECT_EQ(kinds, (std::set<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(weapons, sections);
}

// Spawn takes the bounds and a generator, and then the position is set to the spawn point. The
// soldier gets at most 40 updates to set standingOn.
TEST(ShippedMaps, ASoldierAtEverySpawnPointDropsOntoAFloor) {
  ScopedApplication app;
  LowerAnimationSet body;
  UpperAnimationSet arms;
  for (const char* name : kShipped) {
    GameMap map = Load(name);
    for (const SpawnPoint& s : map.spawnPoints) {
      RandomGenerator random;
      Soldier soldier;
      soldier.Spawn(map.bounds, random);
      soldier.position = {s.x, s.y};
      SoldierWorld world{map, body, arms, 1.0f};
      // The loop stops as soon as standingOn is set, so landing is checked at its first frame.
      for (int frame = 0; frame < 40 && soldier.standingOn == nullptr; ++frame) soldier.Update(world);
      ASSERT_NE(soldier.standingOn, nullptr) << name << " spawn at " << s.x << "," << s.y;
      // It lands on what lies right beneath it, not somewhere further down.
      EXPECT_NEAR(soldier.standingOn->rect.y1, s.y + 20, 1.0f) << name << " spawn at " << s.x << "," << s.y;
      EXPECT_NEAR(soldier.position.x, s.x, 1.0f) << name;
    }
  }
}

// The bounds include the 250 margin on each side, so width() - 500 and height() - 500 measure the
// platforms' own extent.
TEST(ShippedMaps, EachHasItsOwnCharacter) {
  const GameMap arena = Load("dm1.qfm");
  EXPECT_LE(arena.bounds.width() - 500, 800.0f);
  EXPECT_LE(arena.bounds.height() - 500, 600.0f);

  const GameMap spire = Load("spire.qfm");
  EXPECT_GE(spire.bounds.height() - 500, 3 * 600.0f);

  // Team map: mirror image about x = 0, red on the west side, blue on the east.
  const GameMap forts = Load("forts.qfm");
  int red = 0, blue = 0;
  for (const SpawnPoint& s : forts.spawnPoints) {
    ASSERT_TRUE(s.team == 1 || s.team == 2);
    EXPECT_EQ(s.team == 1, s.x < 0) << s.x;
    (s.team == 1 ? red : blue)++;
  }
  EXPECT_EQ(red, blue);
  // Every platform needs a twin with x1 and x2 negated and swapped and the same y range, so the
  // layout is its own mirror about x = 0.
  for (const Platform& p : forts.platforms) {
    EXPECT_TRUE(std::any_of(forts.platforms.begin(), forts.platforms.end(), [&](const Platform& q) {
      return q.rect.x1 == -p.rect.x2 && q.rect.x2 == -p.rect.x1 && q.rect.y1 == p.rect.y1 && q.rect.y2 == p.rect.y2;
    }));
  }

  const GameMap springs = Load("springs.qfm");
  // In these maps y grows downward, so bounce.y < 0 throws upward, and bounce.x == 0 keeps the
  // throw straight up.
  EXPECT_GE(std::count_if(springs.platforms.begin(), springs.platforms.end(),
                          [](const Platform& p) { return p.bounce.y < 0 && p.bounce.x == 0; }),
            3);

  const GameMap expanse = Load("expanse.qfm");
  EXPECT_GE(expanse.spawnPoints.size(), 32u);
  EXPECT_GE(expanse.bounds.width() - 500, 6 * 800.0f);

  const auto bouncers = [](const GameMap& map) {
    return std::count_if(map.platforms.begin(), map.platforms.end(), [](const Platform& p) { return p.bounce.y < 0; });
  };
  const GameMap shaft = Load("shaft.qfm");
  EXPECT_GE(shaft.bounds.height() - 500, 3 * 600.0f);
  EXPECT_GE(bouncers(shaft), 8);
  EXPECT_GE(bouncers(Load("cascade.qfm")), 4);
  const GameMap duel = Load("duel.qfm");
  EXPECT_LE(duel.bounds.width() - 500, 800.0f);
  EXPECT_LE(duel.bounds.height() - 500, 600.0f);
  EXPECT_GE(Load("field.qfm").bounds.width() - 500, 4 * 800.0f);

  // In the caves a standing soldier's head is never more than 32 below the roof.
  const GameMap caves = Load("caves.qfm");
  // Tracing 200 upward from each spawn point must meet a bottom face, and s.y - 12 is the top of
  // the 24-high box.
  for (const SpawnPoint& s : caves.spawnPoints) {
    const SegmentHit roof = caves.findPlatformHit(s.x, s.y, s.x, s.y - 200, 0);
    EXPECT_EQ(roof.side, kSideBottom) << s.x << "," << s.y;
    EXPECT_LE(s.y - 12 - roof.point.y, 32.0f) << s.x << "," << s.y;
  }

  // The new maps hold spawn points for both teams, red in the west and blue in the east.
  for (const char* name :
       {"shaft.qfm", "caves.qfm", "towers.qfm", "duel.qfm", "bases.qfm", "cascade.qfm", "field.qfm"}) {
    const GameMap map = Load(name);
    // Here the dividing line is the centre of the bounds, not x = 0 as in the forts test.
    const float middle = map.bounds.x1 + map.bounds.width() / 2;
    int red = 0, blue = 0;
    for (const SpawnPoint& s : map.spawnPoints) {
      ASSERT_TRUE(s.team == 1 || s.team == 2) << name;
      EXPECT_EQ(s.team == 1, s.x < middle) << name << " " << s.x;
      (s.team == 1 ? red : blue)++;
    }
    EXPECT_EQ(red, blue) << name;
  }
}

TEST(ShippedMaps, RegeneratingGivesTheSameBytes) {
  TempFolder folder;
  // Both paths are quoted so the command still works when they contain spaces.
  const std::string command = std::string("\"") + QF_TOOLS_BIN + "/gen_maps\" \"" + folder.Path() + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0);
  for (const char* name : kShipped) {
    EXPECT_EQ(folder.ReadFile(std::string("Data/Maps/") + name), ReadWholeFile(kMapFolder + name)) << name;
  }
  // An extra file written by the generator fails the test as well, so the folder must hold exactly
  // the listed maps.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.At("Data/Maps")), {}), std::size(kShipped));
}

}  // namespace
