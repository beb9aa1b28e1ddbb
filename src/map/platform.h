#pragma once

#include <cstdint>

#include "map/geometry.h"

class Camera;
struct Platform;

// Faces of a platform's rectangle.
enum PlatformSide : int32_t {
  kSideNone = 0,
  kSideLeft = 1,    // x = x1
  kSideTop = 2,     // y = y1
  kSideRight = 3,   // x = x2
  kSideBottom = 4,  // y = y2
};

// Bits of the trace flag word that the platform tests read.
constexpr uint32_t kTraceIgnoreTopBottom = 0x10;
constexpr uint32_t kTraceIgnoreSides = 0x20;

struct SegmentHit {
  int32_t side = kSideNone;
  WorldPoint point;  // the segment's end when nothing is hit
  float t = 1.0f;    // distance to the contact over the segment's length
  const Platform* platform = nullptr;
};

struct SweepHit {
  WorldPoint startCentre;  // box centre before the move, filled by the caller
  WorldPoint centre;       // preset to the centre after the move; the contact centre on a hit
  float t = 1.0f;
  const Platform* platform = nullptr;
  int32_t side = kSideNone;
};

struct PushOutResult {
  const Platform* platform = nullptr;  // last platform the box was pushed out of
  int32_t side = kSideNone;
  const Platform* support = nullptr;  // last platform the box was pushed on top of
};

struct Platform {
  WorldPoint bounce;  // velocity given to a soldier landing on it; (0, 0) for an ordinary platform
  WorldRect rect;
  WorldPoint centre;

  void setRect(float x1, float y1, float x2, float y2);
  void setBounce(float bx, float by) { bounce = {bx, by}; }
  bool isBouncy() const { return bounce.x != 0.0f || bounce.y != 0.0f; }

  bool containsPoint(float x, float y) const { return rect.contains(x, y); }
  // First face the segment (x0, y0) -> (xe, ye) crosses, tested on the segment's line.
  SegmentHit traceSegment(float x0, float y0, float xe, float ye, uint32_t flags) const;
  // Where a box moving from oldBox to newBox (same size) first touches this platform.
  void sweepBox(const WorldRect& oldBox, const WorldRect& newBox, SweepHit& hit) const;
  // Pushes an overlapping box out along the axis of its smaller relative offset.
  void pushBoxOut(WorldRect& box, PushOutResult& result) const;

  // Camera position is the world point shown at the top-left of the 800 x 600 view.
  bool isVisible(WorldPoint camera) const;
  void drawBorder(Camera& camera) const;
  void drawBody(Camera& camera) const;
};
