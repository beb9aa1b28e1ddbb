#pragma once

// The classic C library generator: results 0 ... 32767 on every platform, so a seed
// reproduces a run anywhere.
class RandomGenerator {
 public:
  static constexpr int kMax = 32767;

  explicit RandomGenerator(unsigned seed = 1) : state(seed) {}
  void Seed(unsigned seed) { state = seed; }
  // The whole state: seeding with it continues the same sequence.
  unsigned State() const { return state; }
  int Next();
  // a + (b - a) * r / 32767 for the next r.
  float Range(float a, float b);

 private:
  unsigned state;
};

// a + (b - a) * r / 32767 for a drawn r, so both ends can occur.
inline float RangeAt(float a, float b, int r) { return a + (b - a) * static_cast<float>(r) / 32767.0f; }
