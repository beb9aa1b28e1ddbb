#include <cmath>

#include "game/collision.h"
#include "soldier/soldier.h"

namespace {

// The body lines that can be hit, as pairs of body vertices: spine, then each leg.
constexpr int kBodyLines[5][2] = {{0, 1}, {1, 2}, {2, 4}, {1, 3}, {3, 5}};

float FractionAlong(WorldPoint a, WorldPoint b, WorldPoint point) {
  return Distance(a.x, a.y, point.x, point.y) / Distance(a.x, a.y, b.x, b.y);
}

}  // namespace

void Soldier::HitTest(float x1, float y1, float x2, float y2, SoldierHit& hit) {
  const WorldPoint a{x1, y1}, b{x2, y2};
  hit = SoldierHit{};
  hit.point = b;

  // Quick rejection by the body's neighbourhood; most segments end here.
  const float x = position.x, y = position.y;
  if ((a.x < x - 8 && b.x < x - 8) || (a.x > x + 8 && b.x > x + 8) || (a.y > y + 12 && b.y > y + 12) ||
      (a.y < y - 12 && b.y < y - 20))
    return;

  bool found = false;
  WorldPoint nearest;
  float nearestDistance = 0.0f;
  for (const auto& line : kBodyLines) {
    WorldPoint crossing;
    if (!IntersectSegments(lowerSkeleton.vertex(line[0]), lowerSkeleton.vertex(line[1]), a, b, crossing)) continue;
    const float distance = Distance(a.x, a.y, crossing.x, crossing.y);
    if (!found || distance < nearestDistance) {
      found = true;
      nearest = crossing;
      nearestDistance = distance;
    }
  }
  if (found) {
    // A body hit wins over the head, even when the head lies nearer.
    hit.point = nearest;
    hit.soldier = this;
    hit.t = FractionAlong(a, b, nearest);
    return;
  }

  const WorldPoint neck = lowerSkeleton.vertex(0);
  const float left = neck.x - 4, top = neck.y - 8, right = neck.x + 4, bottom = neck.y + 1;
  const bool boxesTouch = std::fmin(a.x, b.x) <= right && std::fmax(a.x, b.x) >= left &&
                          std::fmin(a.y, b.y) <= bottom && std::fmax(a.y, b.y) >= top;
  if (!boxesTouch || !hasHead) return;

  // The faces that look towards a; a vertical segment's slope makes the face tests fail
  // where they need it, as IEEE arithmetic decides.
  const float m = (b.y - a.y) / (b.x - a.x);
  WorldPoint point;
  const float faceX = b.x <= a.x ? right : left;
  if ((b.x <= a.x && b.x > right) || (b.x > a.x && b.x < left)) return;
  const float yAtFace = (faceX - a.x) * m + a.y;
  if (top <= yAtFace && yAtFace <= bottom) {
    point = {faceX, yAtFace};
  } else {
    const float faceY = b.y <= a.y ? bottom : top;
    if ((b.y <= a.y && b.y > bottom) || (b.y > a.y && b.y < top)) return;
    const float xAtFace = (faceY - a.y) / m + a.x;
    if (!(left <= xAtFace && xAtFace <= right)) return;
    point = {xAtFace, faceY};
  }
  hit.point = point;
  hit.soldier = this;
  hit.head = true;
  hit.t = FractionAlong(a, b, point);
}
