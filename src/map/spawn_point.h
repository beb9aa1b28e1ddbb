#pragma once

#include <cstdint>

// 12 bytes, laid out as in the map file.
struct SpawnPoint {
  float x = 0.0f;
  float y = 0.0f;
  int32_t team = 0;  // 0 any, 1 red, 2 blue
};
static_assert(sizeof(SpawnPoint) == 12);
