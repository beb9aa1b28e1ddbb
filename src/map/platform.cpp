/*
 * Collision tests against one axis-aligned platform rectangle, with y growing downward, since the
 * top face is y1 and a box pushed above it gets this platform as support. traceSegment finds the
 * first face a line segment crosses and the fraction of the segment travelled to reach it.
 * sweepBox runs traceSegment on the paths of a moving box's corners and keeps the earliest
 * contact. pushBoxOut moves an already overlapping box to a face chosen by relative offset, and
 * isVisible tests against a fixed 800 x 600 view.
 */
#include "map/platform.h"

#include <array>
#include <cmath>

void Platform::setRect(float x1, float y1, float x2, float y2) {
  // centre is cached here and read by pushBoxOut, so the rectangle must be changed only through
  // setRect.
  rect = {x1, y1, x2, y2};
  centre = rect.centre();
}

// The crossing points are taken on the segment's infinite line and checked only against
// the segment's end, so a face behind the start can be reported. IEEE arithmetic is
// relied upon: a vertical segment has an infinite slope and finds no side face, a
// zero-length one yields NaN everywhere and finds nothing.
SegmentHit Platform::traceSegment(float x0, float y0, float xe, float ye, uint32_t flags) const {
  SegmentHit result;
  result.point = {xe, ye};
  const float x1 = rect.x1, y1 = rect.y1, x2 = rect.x2, y2 = rect.y2;

  // Both ends lying beyond the same face means the segment cannot cross the rectangle.
  if ((x0 < x1 && xe < x1) || (x0 > x2 && xe > x2) || (y0 < y1 && ye < y1) ||
      (y0 > y2 && ye > y2)) {
    return result;
  }

  const float m = (ye - y0) / (xe - x0);
  int32_t side = kSideNone;
  WorldPoint point;

  // Side faces are tried first, and top and bottom only when no side face was met, so a segment
  // through a corner reports the side. Moving right tests the left face x1; any other motion tests
  // the right face x2.
  if ((flags & kTraceIgnoreSides) == 0) {
    if (xe > x0) {
      if (x1 > xe) return result;
      // For example, (0, 0) to (10, 5) against x1 = 4 gives m = 0.5 and y = 2, a left hit at (4,
      // 2) if 2 lies within [y1, y2].
      const float y = (x1 - x0) * m + y0;
      if (y1 <= y && y <= y2) {
        side = kSideLeft;
        point = {x1, y};
      }
    } else {
      if (x2 < xe) return result;
      const float y = (x2 - x0) * m + y0;
      if (y1 <= y && y <= y2) {
        side = kSideRight;
        point = {x2, y};
      }
    }
  }

  if (side == kSideNone) {
    if ((flags & kTraceIgnoreTopBottom) != 0) return result;
    if (ye > y0) {
      if (y1 > ye) return result;
      const float x = (y1 - y0) / m + x0;
      if (x1 <= x && x <= x2) {
        side = kSideTop;
        point = {x, y1};
      }
    } else {
      if (y2 < ye) return result;
      const float x = (y2 - y0) / m + x0;
      if (x1 <= x && x <= x2) {
        side = kSideBottom;
        point = {x, y2};
      }
    }
  }

  if (side == kSideNone) return result;
  result.side = side;
  result.point = point;
  result.platform = this;
  // A distance ratio: (0, 0) to (10, 0) meeting x1 = 5 gives 5 / 10 = 0.5.
  result.t = Distance(x0, y0, point.x, point.y) / Distance(x0, y0, xe, ye);
  return result;
}

namespace {

enum CornerTrace : uint8_t { kSkip, kAll, kSides, kTops };

// Picks which corners to trace for a motion, in path order top-left, top-right, bottom-right,
// bottom-left. Moving right and down, bottom-right leads and may meet any face, top-right only a
// left face, and bottom-left only a top face; top-left trails and is skipped.
std::array<CornerTrace, 4> CornersFor(float dx, float dy) {
  if (dx > 0.0f && dy > 0.0f) return {kSkip, kSides, kAll, kTops};
  if (dx > 0.0f && dy < 0.0f) return {kAll, kAll, kSides, kSkip};
  if (dx < 0.0f && dy > 0.0f) return {kSides, kSkip, kTops, kAll};
  if (dx < 0.0f && dy < 0.0f) return {kAll, kAll, kSkip, kSides};
  if (dx == 0.0f && dy > 0.0f) return {kSkip, kSkip, kAll, kAll};
  if (dx == 0.0f && dy < 0.0f) return {kAll, kAll, kSkip, kSkip};
  // A purely sideways move: the two leading corners can only meet a side face.
  if (dx > 0.0f && dy == 0.0f) return {kSkip, kSides, kSides, kSkip};
  if (dx < 0.0f && dy == 0.0f) return {kSides, kSkip, kSkip, kSides};
  return {kAll, kAll, kAll, kAll};  // no motion, or NaN
}

uint32_t FlagsFor(CornerTrace trace) {
  switch (trace) {
    case kSides: return kTraceIgnoreTopBottom;
    case kTops: return kTraceIgnoreSides;
    default: return 0;
  }
}

}  // namespace

void Platform::sweepBox(const WorldRect& oldBox, const WorldRect& newBox, SweepHit& hit) const {
  const WorldRect& o = oldBox;
  const WorldRect& n = newBox;
  if ((o.y1 > rect.y2 && n.y1 > rect.y2) || (o.y2 < rect.y1 && n.y2 < rect.y1) ||
      (o.x1 > rect.x2 && n.x1 > rect.x2) || (o.x2 < rect.x1 && n.x2 < rect.x1)) {
    return;
  }

  // Offsets from each corner to the centre, taken from oldBox's size, so both boxes must be the
  // same size for the contact centre to be right.
  const float halfW = (o.x2 - o.x1) / 2.0f;
  const float halfH = (o.y2 - o.y1) / 2.0f;
  const std::array<WorldRect, 4> paths = {{
      {o.x1, o.y1, n.x1, n.y1},  // 0 top-left
      {o.x2, o.y1, n.x2, n.y1},  // 1 top-right
      {o.x2, o.y2, n.x2, n.y2},  // 2 bottom-right
      {o.x1, o.y2, n.x1, n.y2},  // 3 bottom-left
  }};
  const std::array<WorldPoint, 4> toCentre = {{
      {halfW, halfH}, {-halfW, halfH}, {-halfW, -halfH}, {halfW, -halfH}}};

  const std::array<CornerTrace, 4> traces = CornersFor(n.x1 - o.x1, n.y1 - o.y1);
  SegmentHit best;
  int bestCorner = 0;
  // Corner 0 always seeds best, even when skipped, with t = 1. Later corners replace it only on a
  // strictly smaller t, so a tie keeps the lower corner.
  for (int corner = 0; corner < 4; ++corner) {
    SegmentHit h;
    if (traces[corner] != kSkip) {
      const WorldRect& p = paths[corner];
      h = traceSegment(p.x1, p.y1, p.x2, p.y2, FlagsFor(traces[corner]));
    }
    if (corner == 0 || h.t < best.t) {
      best = h;
      bestCorner = corner;
    }
  }
  // A t of exactly 1 means no traced corner met a face, so hit keeps what the caller preset.
  if (best.t == 1.0f) return;

  hit.platform = best.platform;
  hit.side = best.side;
  hit.t = best.t;
  hit.centre = {best.point.x + toCentre[bestCorner].x, best.point.y + toCentre[bestCorner].y};
}

void Platform::pushBoxOut(WorldRect& box, PushOutResult& result) const {
  // Strict overlap: a box that only touches a face is left where it is.
  if (!(box.x2 > rect.x1 && box.x1 < rect.x2 && box.y2 > rect.y1 && box.y1 < rect.y2)) return;
  result.platform = this;

  const WorldPoint b = box.centre();
  const float boxW = box.width();
  const float boxH = box.height();
  // Offsets as percentages of the platform's size, so a long thin platform pushes
  // a box over it vertically even near its ends.
  const float px = std::fabs(b.x - centre.x) * 100.0f / rect.width();
  const float py = std::fabs(b.y - centre.y) * 100.0f / rect.height();

  // For example, a 400 x 20 platform and a box centre 100 across and 8 down from the platform's
  // centre give px = 25 and py = 40, so the box goes below. Equal percentages push it sideways.
  if (py > px) {
    if (b.y > centre.y) {
      box.y1 = rect.y2;
      box.y2 = rect.y2 + boxH;
      result.side = kSideBottom;
    } else {
      box.y2 = rect.y1;
      box.y1 = rect.y1 - boxH;
      result.side = kSideTop;
      // Only a box pushed above the platform records the platform as its support.
      result.support = this;
    }
  } else if (b.x > centre.x) {
    box.x1 = rect.x2;
    box.x2 = rect.x2 + boxW;
    result.side = kSideRight;
  } else {
    box.x2 = rect.x1;
    box.x1 = rect.x1 - boxW;
    result.side = kSideLeft;
  }
}

bool Platform::isVisible(WorldPoint camera) const {
  // Edges are inclusive, so a platform just touching the view counts as visible.
  return camera.x <= rect.x2 && camera.x + 800.0f >= rect.x1 && camera.y <= rect.y2 &&
         camera.y + 600.0f >= rect.y1;
}
