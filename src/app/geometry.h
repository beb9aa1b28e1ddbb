#pragma once
#include <cmath>

constexpr float kRadiansPerDegree = 0.017453292519444445f;

inline float Distance(float x1, float y1, float x2, float y2) {
  const float dx = x2 - x1, dy = y2 - y1;
  return std::sqrt(dx * dx + dy * dy);
}

// The point of the segment (x1, y1)-(x2, y2) at fraction t: t = 0 is the second end, t = 1 the first.
inline void PointAt(float x1, float y1, float x2, float y2, float t, float& x, float& y) {
  x = x2 + t * (x1 - x2);
  y = y2 + t * (y1 - y2);
}

// Turns (x, y) by angle degrees (clockwise on a y-down screen), then moves it by (ox, oy).
inline void RotatePoint(float x, float y, float angle, float ox, float oy, float& outX, float& outY) {
  const float q = angle * kRadiansPerDegree;
  outX = x * std::cos(q) - y * std::sin(q) + ox;
  outY = x * std::sin(q) + y * std::cos(q) + oy;
}
