/*
 * Finds where two segments cross, and runs the game's trace. The trace asks the map for the first
 * platform face along the segment and asks each living soldier for its own hit. It keeps whichever
 * of the two comes first as one TraceResult.
 */
#include "game/collision.h"

#include <algorithm>

#include "soldier/soldier.h"

bool IntersectSegments(WorldPoint p0, WorldPoint p1, WorldPoint a, WorldPoint b, WorldPoint& crossing) {
  // d is zero exactly when the two directions are parallel. Example: p0 (0,0), p1 (2,0), a (1,-1),
  // b (1,1) gives d = 0 - (-2)(2) = 4.
  const float d = (p0.y - p1.y) * (b.x - a.x) - (p0.x - p1.x) * (b.y - a.y);
  if (d == 0.0f) return false;
  // u is where the infinite lines cross, as a fraction of p0-p1. In the example it is (1·0 -
  // (-1)(2)) / 4 = 0.5, so the crossing is (1,0). The negated test on the next line also turns
  // away a NaN u.
  const float u = ((p0.y - a.y) * (b.x - a.x) - (p0.x - a.x) * (b.y - a.y)) / d;
  if (!(u >= 0.0f && u <= 1.0f)) return false;
  const WorldPoint q{p0.x + (p1.x - p0.x) * u, p0.y + (p1.y - p0.y) * u};
  const auto within = [](float v, float e1, float e2) { return std::min(e1, e2) <= v && v <= std::max(e1, e2); };
  // The crossing must lie within both segments' boxes, borders included, so a point beyond a or b
  // is refused even when u is in range.
  if (!within(q.x, a.x, b.x) || !within(q.y, a.y, b.y)) return false;
  if (!within(q.x, p0.x, p1.x) || !within(q.y, p0.y, p1.y)) return false;
  crossing = q;
  return true;
}

void TraceSoldiersAndPlatforms(std::vector<Soldier>& soldiers, const GameMap& map, float x1, float y1, float x2,
                               float y2, TraceResult& result, std::uint32_t flags) {
  result = TraceResult{};
  result.start = {x1, y1};
  result.point = {x2, y2};

  SegmentHit platformHit;
  const bool testPlatforms = flags & kTracePlatforms;
  if (testPlatforms) platformHit = map.findPlatformHit(x1, y1, x2, y2, flags);

  SoldierHit soldierHit;
  if (flags & kTraceSoldiers) {
    for (Soldier& soldier : soldiers) {
      if (!soldier.alive) continue;
      SoldierHit hit;
      soldier.HitTest(x1, y1, x2, y2, hit);
      // A hit replaces the best so far only with a strictly smaller t. On equal t the earlier
      // soldier in the array wins, and a hit at exactly t = 1 is never taken.
      if (hit.soldier && hit.t < soldierHit.t) soldierHit = hit;
    }
  }

  // A soldier in front of a platform face, or level with it, is what the segment meets.
  const bool platformTaken = testPlatforms && platformHit.platform &&
                             !(soldierHit.soldier && platformHit.t >= soldierHit.t);
  if (platformTaken) {
    result.point = platformHit.point;
    result.t = platformHit.t;
    result.platform = platformHit.platform;
    result.side = platformHit.side;
  } else if (soldierHit.soldier) {
    result.point = soldierHit.point;
    result.t = soldierHit.t;
    result.soldier = soldierHit.soldier;
    result.head = soldierHit.head;
  }
}
