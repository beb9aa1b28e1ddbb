#pragma once

#include <cstdint>
#include <vector>

#include "wav.h"

namespace content {

using Signal = std::vector<double>;

constexpr double kPi = 3.14159265358979323846;

int SampleCount(double seconds);

// Deterministic on every platform (unlike the standard distributions).
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  std::uint32_t Next();
  double Uniform();                  // [0, 1)
  double Range(double a, double b);  // [a, b)
  double Signed() { return Range(-1.0, 1.0); }
  int Below(int n) { return static_cast<int>(Next() % static_cast<std::uint32_t>(n)); }

 private:
  std::uint64_t state_;
};

// Waveforms of a phase counted in cycles.
double Sine(double phase);
double Saw(double phase);
double Square(double phase, double duty = 0.5);
double Triangle(double phase);

// First-order low-pass; cutoff in Hz may change every sample.
class OnePole {
 public:
  double LowPass(double input, double cutoff);
  double HighPass(double input, double cutoff) { return input - LowPass(input, cutoff); }

 private:
  double state_ = 0;
};

// Second-order filter (the usual audio cookbook forms); call Set* before Process.
class Biquad {
 public:
  void SetLowPass(double cutoff, double q);
  void SetHighPass(double cutoff, double q);
  void SetBandPass(double centre, double q);
  double Process(double input);

 private:
  void Normalise(double b0, double b1, double b2, double a0, double a1, double a2);
  double b0_ = 1, b1_ = 0, b2_ = 0, a1_ = 0, a2_ = 0;
  double x1_ = 0, x2_ = 0, y1_ = 0, y2_ = 0;
};

// Exponential decay from 1 with the given time to fall to 1/e, after an optional linear attack.
double Decay(double t, double attack, double timeConstant);

// Adds `source` into `target` from `offset` on; indexes past the end wrap when `wrap` is set
// (how loops keep the tails of notes that ring over their end).
void Mix(Signal& target, const Signal& source, long offset, double gain, bool wrap = false);

// Scales to the given peak (below full scale) and fades both ends to silence.
void Finish(Signal& signal, double peak, double fadeIn, double fadeOut);
// Scales a seamless loop to the given peak; no fades, the ends already meet.
void FinishLoop(Signal& signal, double peak);

std::vector<std::int16_t> ToPcm(const Signal& signal);
std::vector<std::int16_t> ToPcmStereo(const Signal& left, const Signal& right);

}  // namespace content
