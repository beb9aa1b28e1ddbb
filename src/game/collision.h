#pragma once
#include <cstdint>
#include <vector>

#include "map/game_map.h"

class Soldier;

// What a trace tests; the face bits of the map (0x10, 0x20) may be added and pass through.
constexpr std::uint32_t kTracePlatforms = 0x01;
constexpr std::uint32_t kTraceSoldiers = 0x02;

// A segment's hit on one soldier: the point (the segment's end when missed), the fraction
// of the segment travelled, the soldier (null when missed) and whether the head was hit.
struct SoldierHit {
  WorldPoint point;
  float t = 1.0f;
  Soldier* soldier = nullptr;
  bool head = false;
};

// The first platform face or living soldier along a segment; at most one of the two is set.
struct TraceResult {
  WorldPoint start;
  WorldPoint point;
  float t = 1.0f;
  const Platform* platform = nullptr;
  std::int32_t side = kSideNone;  // read only when platform is set
  Soldier* soldier = nullptr;
  bool head = false;
};

// The game's trace from (x1, y1) to (x2, y2) over its map and its soldier array.
void TraceSoldiersAndPlatforms(std::vector<Soldier>& soldiers, const GameMap& map, float x1, float y1, float x2,
                               float y2, TraceResult& result, std::uint32_t flags);

// Where the segment p0-p1 crosses a-b, borders included; false for parallel or separate lines.
bool IntersectSegments(WorldPoint p0, WorldPoint p1, WorldPoint a, WorldPoint b, WorldPoint& crossing);
