/*
 * Builds sounds as Signals of doubles at kSampleRate. Waveforms of a phase counted in cycles and
 * Decay envelopes shape notes, and the filters keep their history between calls. Mix adds notes
 * into a longer Signal. Finish or FinishLoop then removes the average and scales to a peak, and
 * ToPcm or ToPcmStereo turn the result into 16-bit samples for EncodeWav.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace content {

int SampleCount(double seconds) { return static_cast<int>(std::lround(seconds * kSampleRate)); }

// Three shift-and-xor steps advance the 64-bit state, and the high 32 bits of its product with a
// fixed multiplier become the result.
std::uint32_t Random::Next() {
  state_ ^= state_ >> 12;
  state_ ^= state_ << 25;
  state_ ^= state_ >> 27;
  return static_cast<std::uint32_t>((state_ * 0x2545F4914F6CDD1Dull) >> 32);
}

// Dividing by 2^32 maps the whole 32-bit range into [0, 1), so the largest Next() stays just below
// 1.
double Random::Uniform() { return Next() / 4294967296.0; }

double Random::Range(double a, double b) { return a + (b - a) * Uniform(); }

double Sine(double phase) { return std::sin(2.0 * kPi * phase); }

double Saw(double phase) {
  const double f = phase - std::floor(phase);
  return 2.0 * f - 1.0;
}

double Square(double phase, double duty) {
  const double f = phase - std::floor(phase);
  return f < duty ? 1.0 : -1.0;
}

double Triangle(double phase) {
  const double f = phase - std::floor(phase);
  return f < 0.5 ? 4.0 * f - 1.0 : 3.0 - 4.0 * f;
}

// The smoothing factor a = 1 - exp(-2π fc / fs) is worked out on each call so the cutoff can
// sweep. At 1000 Hz, a is about 0.248, and cutoffs below 1 Hz act as 1 Hz.
double OnePole::LowPass(double input, double cutoff) {
  const double a = 1.0 - std::exp(-2.0 * kPi * std::max(cutoff, 1.0) / kSampleRate);
  state_ += a * (input - state_);
  return state_;
}

void Biquad::Normalise(double b0, double b1, double b2, double a0, double a1, double a2) {
  b0_ = b0 / a0;
  b1_ = b1 / a0;
  b2_ = b2 / a0;
  a1_ = a1 / a0;
  a2_ = a2 / a0;
}

void Biquad::SetLowPass(double cutoff, double q) {
  // Each Set* holds the frequency between 10 Hz and 0.45 of the sample rate (9922.5 Hz).
  const double w = 2.0 * kPi * std::clamp(cutoff, 10.0, kSampleRate * 0.45) / kSampleRate;
  const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  Normalise((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetHighPass(double cutoff, double q) {
  const double w = 2.0 * kPi * std::clamp(cutoff, 10.0, kSampleRate * 0.45) / kSampleRate;
  const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  Normalise((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}

void Biquad::SetBandPass(double centre, double q) {
  const double w = 2.0 * kPi * std::clamp(centre, 10.0, kSampleRate * 0.45) / kSampleRate;
  const double alpha = std::sin(w) / (2.0 * q), c = std::cos(w);
  Normalise(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

// Direct form I: the last two inputs and outputs shift after every sample, so one Biquad must
// process a single stream in order.
double Biquad::Process(double input) {
  const double output = b0_ * input + b1_ * x1_ + b2_ * x2_ - a1_ * y1_ - a2_ * y2_;
  x2_ = x1_;
  x1_ = input;
  y2_ = y1_;
  y1_ = output;
  return output;
}

// A zero attack skips the ramp without dividing by zero. With attack 0.01 and time constant 0.2, t
// = 0.21 gives exp(-1), about 0.37.
double Decay(double t, double attack, double timeConstant) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  return std::exp(-(t - attack) / timeConstant);
}

// With wrap, offset 95 plus source index 7 in a target of 100 lands at 2, and offset -3 lands at
// 97. Without wrap, such samples are dropped.
void Mix(Signal& target, const Signal& source, long offset, double gain, bool wrap) {
  const long size = static_cast<long>(target.size());
  if (size == 0) return;
  for (std::size_t i = 0; i < source.size(); ++i) {
    long index = offset + static_cast<long>(i);
    if (wrap) {
      index %= size;
      if (index < 0) index += size;
    } else if (index < 0 || index >= size) {
      continue;
    }
    target[static_cast<std::size_t>(index)] += source[i] * gain;
  }
}

namespace {

// Subtracts the average so the scale is measured about zero, then scales the largest magnitude to
// peak. A silent signal stays as it is, and a constant one ends as zeros.
void Normalise(Signal& signal, double peak) {
  double mean = 0;
  for (const double s : signal) mean += s;
  if (!signal.empty()) mean /= static_cast<double>(signal.size());
  double largest = 0;
  for (double& s : signal) {
    s -= mean;
    largest = std::max(largest, std::abs(s));
  }
  if (largest > 0)
    for (double& s : signal) s *= peak / largest;
}

}  // namespace

void Finish(Signal& signal, double peak, double fadeIn, double fadeOut) {
  Normalise(signal, peak);
  const std::size_t size = signal.size();
  // Fades are capped at the signal's size, so on a short signal the two overlap and both apply.
  const std::size_t in = std::min<std::size_t>(SampleCount(fadeIn), size);
  const std::size_t out = std::min<std::size_t>(SampleCount(fadeOut), size);
  // Raised-cosine fades; the first and last samples are exactly zero.
  for (std::size_t i = 0; i < in; ++i) signal[i] *= 0.5 - 0.5 * std::cos(kPi * i / in);
  for (std::size_t i = 0; i < out; ++i) signal[size - 1 - i] *= 0.5 - 0.5 * std::cos(kPi * i / out);
}

void FinishLoop(Signal& signal, double peak) { Normalise(signal, peak); }

std::vector<std::int16_t> ToPcm(const Signal& signal) {
  std::vector<std::int16_t> pcm(signal.size());
  for (std::size_t i = 0; i < signal.size(); ++i)
    pcm[i] = static_cast<std::int16_t>(std::lround(std::clamp(signal[i], -0.98, 0.98) * 32767.0));
  return pcm;
}

std::vector<std::int16_t> ToPcmStereo(const Signal& left, const Signal& right) {
  std::vector<std::int16_t> pcm;
  pcm.reserve(left.size() * 2);
  // The length follows the left channel: a shorter right channel is padded with silence and a
  // longer one is cut.
  const std::vector<std::int16_t> l = ToPcm(left), r = ToPcm(right);
  for (std::size_t i = 0; i < l.size(); ++i) {
    pcm.push_back(l[i]);
    pcm.push_back(i < r.size() ? r[i] : 0);
  }
  return pcm;
}

}  // namespace content
