#include "app/random.h"

#include "app/application.h"

int RandomGenerator::Next() {
  state = state * 1103515245u + 12345u;
  return static_cast<int>((state / 65536u) % 32768u);
}

int RandomInt() { return App().Random().Next(); }

float RandomRange(float a, float b) { return RangeAt(a, b, RandomInt()); }
