/*
 * Runs a match of bots unseen for a number of frames and turns what it shows into a report and
 * console lines. CheckMap steps the match with no input and watches each bot's lives and falls in
 * the match statistics, so it can mark the last ground before each fall. It then adds the totals,
 * the weapon powerups nobody took and the spawn points with nothing under them. MapCheckLines
 * prints the report as one summary line followed by one indented line per mark.
 */
#include "game/map_check.h"

#include <cstdio>

#include "game/game.h"
#include "game/messages.h"
#include "map/game_map.h"
#include "map/powerup.h"

namespace {

// Game time is counted in frames, so 400 frames read as 5 s.
constexpr float kFramesPerSecond = 80.0f;

// Rounds to whole units: (12.6, -3.2) reads (13, -3).
std::string Place(WorldPoint at) {
  char text[48];
  std::snprintf(text, sizeof text, "(%.0f, %.0f)", at.x, at.y);
  return text;
}

}  // namespace

bool DropsIntoPit(const GameMap& map, const SpawnPoint& spawn) {
  // Straight down from the spawn to below the lowest platform: a soldier lands on what it meets.
  return !map.isSegmentBlocked(spawn.x, spawn.y, spawn.x, map.bounds.y2 + GameMap::kBoundsMargin);
}

MapCheckReport CheckMap(Game& match, int frames) {
  MapCheckReport report;
  const int soldiers = match.SoldierCount();
  // Where each soldier last stood, or came in when it has not stood yet.
  std::vector<WorldPoint> lastGround(soldiers);
  std::vector<int> livesSeen(soldiers, 0);
  std::vector<int> fallsSeen(soldiers, 0);
  MatchEvents dropped;
  // The loop stops early once the match reaches its results or ends, so gameSeconds can be less
  // than frames / 80.
  for (int frame = 0; frame < frames && !match.IsShowingResults() && !match.IsFinished(); ++frame) {
    match.Step(FrameInput());
    // The frame's sounds and lines go into a list that nothing reads, since the check plays and
    // shows nothing.
    match.TakeEvents(dropped);
    for (int slot = 1; slot < soldiers; ++slot) {
      const Soldier& soldier = match.SoldierAt(slot);
      const int lives = match.stats.Of(slot).lives;
      // A rise in lives means the soldier has just come in, so its spawn place counts as ground
      // before it lands; a fall before the first landing is marked there.
      if (soldier.alive && (soldier.standingOn || lives > livesSeen[slot])) lastGround[slot] = soldier.position;
      livesSeen[slot] = lives;
      const int falls = match.stats.Of(slot).deaths[kDeathFellOff];
      // Only one mark is added per frame, even if the fall count rose by more than one.
      if (falls > fallsSeen[slot]) report.marks.push_back({lastGround[slot], "fell off from here"});
      fallsSeen[slot] = falls;
    }
  }
  report.gameSeconds = match.stats.GameTime() / kFramesPerSecond;
  for (int slot = 1; slot < soldiers; ++slot) {
    const SoldierStats& counts = match.stats.Of(slot);
    report.lives += counts.lives;
    report.falls += counts.deaths[kDeathFellOff];
    report.stuckLives += counts.stuckLives;
    report.jetBursts += counts.jetBursts;
  }
  int index = 0;
  // index counts the map's powerups in order and is the number that PowerupTakes is asked about.
  for (const Powerup& powerup : match.map.powerups) {
    if (powerup.kind == Powerup::kWeapon && match.stats.PowerupTakes(index) == 0) {
      report.weaponsNeverTaken += 1;
      report.marks.push_back({powerup.position, powerup.itemName + " never taken"});
    }
    ++index;
  }
  for (const SpawnPoint& spawn : match.map.spawnPoints)
    if (DropsIntoPit(match.map, spawn)) {
      report.pitSpawns += 1;
      report.marks.push_back({{spawn.x, spawn.y}, "spawn point over a pit"});
    }
  return report;
}

std::vector<std::string> MapCheckLines(const MapCheckReport& report) {
  char line[160];
  // The summary is cut to 159 characters if the numbers run long.
  std::snprintf(line, sizeof line,
                "Map check: %.0f s of play, %d lives: %d falls, %d stuck lives, %d jet bursts, %d weapons never "
                "taken, %d spawn points over a pit.",
                report.gameSeconds, report.lives, report.falls, report.stuckLives, report.jetBursts,
                report.weaponsNeverTaken, report.pitSpawns);
  std::vector<std::string> lines{line};
  for (const MapCheckMark& mark : report.marks) lines.push_back("  " + Place(mark.at) + " " + mark.what);
  // An empty mark list still gives a second line, so the console always shows two or more lines.
  if (report.marks.empty()) lines.push_back("  Nothing to mark.");
  return lines;
}
