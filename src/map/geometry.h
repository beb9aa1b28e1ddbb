#pragma once

#include "app/geometry.h"

// World coordinates: one unit is one pixel of the 800 x 600 view, y grows downwards.
struct WorldPoint {
  float x = 0.0f;
  float y = 0.0f;

  bool operator==(const WorldPoint&) const = default;
};

// Left, top, right, bottom; the top is the smaller y.
struct WorldRect {
  float x1 = 0.0f;
  float y1 = 0.0f;
  float x2 = 0.0f;
  float y2 = 0.0f;

  float width() const { return x2 - x1; }
  float height() const { return y2 - y1; }
  // Written as start plus half the extent, the form used everywhere a centre is taken.
  WorldPoint centre() const { return {x1 + (x2 - x1) / 2.0f, y1 + (y2 - y1) / 2.0f}; }
  // Borders count as inside.
  bool contains(float x, float y) const { return x1 <= x && x <= x2 && y1 <= y && y <= y2; }
  // Strict: rectangles that only touch do not overlap.
  bool overlapsStrictly(const WorldRect& r) const {
    return x1 < r.x2 && x2 > r.x1 && y1 < r.y2 && y2 > r.y1;
  }
};
