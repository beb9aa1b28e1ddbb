/*
 * Advances a linear congruential state and returns bits 16 to 30.
 */
#include "app/random.h"

int RandomGenerator::Next() {
  state = state * 1103515245u + 12345u;
  return static_cast<int>((state / 65536u) % 32768u);
}

float RandomGenerator::Range(float a, float b) { return RangeAt(a, b, Next()); }
