// Sound effects, all made from noise, oscillators, envelopes and filters. One-shot sounds
// are normalised below full scale and faded at both ends so they never click; the two
// looping sounds are built as exact cycles so their ends meet without a seam.
#include <algorithm>
#include <cmath>

#include "sounds.h"

namespace content {
namespace {

double Seconds(int i) { return static_cast<double>(i) / kSampleRate; }

// The parts of a gunshot: a bright crack, a noisy body whose filter closes as it decays,
// a pitched thump and a long soft tail standing in for the room.
struct GunShot {
  double length;
  double crackDecay, crackLevel;
  double bodyCutoff, bodyDecay, bodyLevel;
  double thumpFrom, thumpTo, thumpDecay, thumpLevel;
  double tailCutoff, tailDecay, tailLevel;
  std::uint64_t seed;
};

Signal MakeShot(const GunShot& g) {
  Random rng(g.seed);
  Signal out(SampleCount(g.length));
  OnePole crackFilter, bodyFilter, bodyFilter2, tailFilter;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(static_cast<int>(i));
    const double noise = rng.Signed();
    const double crack = crackFilter.HighPass(noise, 1800) * Decay(t, 0.0005, g.crackDecay) * g.crackLevel;
    const double cutoff = g.bodyCutoff * std::exp(-t / (g.bodyDecay * 1.5)) + 120;
    const double body =
        bodyFilter2.LowPass(bodyFilter.LowPass(noise, cutoff), cutoff) * Decay(t, 0.001, g.bodyDecay) * g.bodyLevel;
    const double pitch = g.thumpTo + (g.thumpFrom - g.thumpTo) * std::exp(-t / 0.03);
    phase += pitch / kSampleRate;
    const double thump = Sine(phase) * Decay(t, 0.001, g.thumpDecay) * g.thumpLevel;
    const double tail = tailFilter.LowPass(noise, g.tailCutoff) * Decay(t, 0.01, g.tailDecay) * g.tailLevel;
    out[i] = crack + body + thump + tail;
  }
  Finish(out, 0.89, 0.0005, g.length * 0.3);
  return out;
}

Signal Pistol() { return MakeShot({0.32, 0.012, 0.6, 5200, 0.05, 1.4, 320, 110, 0.05, 0.6, 900, 0.12, 0.35, 11}); }
Signal Carbine() { return MakeShot({0.26, 0.008, 0.7, 6500, 0.035, 1.2, 260, 90, 0.04, 0.7, 1100, 0.08, 0.3, 12}); }
Signal Sniper() { return MakeShot({0.95, 0.02, 0.9, 7000, 0.09, 1.5, 220, 55, 0.12, 1.0, 700, 0.35, 0.5, 13}); }
Signal ShotgunBlast() { return MakeShot({0.75, 0.02, 0.5, 3800, 0.12, 1.8, 160, 45, 0.14, 1.2, 600, 0.3, 0.6, 14}); }

// A falling sawtooth buzz with a ring-modulated shimmer: a sci-fi zap.
Signal Blaster() {
  Signal out(SampleCount(0.4));
  OnePole filter;
  double phase = 0, ring = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(static_cast<int>(i));
    const double pitch = 180 + 1600 * std::exp(-t / 0.06);
    phase += pitch / kSampleRate;
    ring += (pitch * 1.51) / kSampleRate;
    out[i] = filter.LowPass(Saw(phase) * (0.6 + 0.4 * Sine(ring)), 5000) * Decay(t, 0.002, 0.1);
  }
  Finish(out, 0.8, 0.002, 0.08);
  return out;
}

// Rumbling low noise, a sub-bass drop and scattered crackle.
Signal Explosion() {
  Random rng(21);
  Signal out(SampleCount(1.9));
  OnePole rumbleA, rumbleB, crackleFilter;
  double phase = 0, crackle = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(static_cast<int>(i));
    const double noise = rng.Signed();
    const double cutoff = 150 + 2200 * std::exp(-t / 0.12);
    const double rumble = rumbleB.LowPass(rumbleA.LowPass(noise, cutoff), cutoff) * Decay(t, 0.002, 0.45) * 2.2;
    phase += (38 + 70 * std::exp(-t / 0.08)) / kSampleRate;
    const double sub = Sine(phase) * Decay(t, 0.003, 0.35) * 0.9;
    if (rng.Uniform() < 0.004 * std::exp(-t / 0.5)) crackle = rng.Signed();
    crackle *= 0.985;
    const double crack = crackleFilter.HighPass(crackle, 1500) * 0.5 * std::exp(-t / 0.6);
    out[i] = rumble + sub + crack;
  }
  Finish(out, 0.89, 0.001, 0.5);
  return out;
}

// The hollow "thoonk" of a grenade leaving the tube.
Signal GrenadeLaunch() {
  Random rng(31);
  Signal out(SampleCount(0.35));
  Biquad pop;
  pop.SetBandPass(420, 3);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(static_cast<int>(i));
    phase += (75 + 160 * std::exp(-t / 0.025)) / kSampleRate;
    out[i] = Sine(phase) * Decay(t, 0.001, 0.07) + pop.Process(rng.Signed()) * Decay(t, 0.001, 0.03) * 3.0;
  }
  Finish(out, 0.85, 0.001, 0.1);
  return out;
}

// A short metallic click: a noise tick exciting a ringing resonance.
void AddClick(Signal& out, double at, double ring, std::uint64_t seed, double level) {
  Random rng(seed);
  Biquad resonance;
  resonance.SetBandPass(ring, 18);
  const long start = SampleCount(at);
  for (int i = 0; i < SampleCount(0.06) && start + i < static_cast<long>(out.size()); ++i) {
    const double t = Seconds(i);
    const double tick = t < 0.003 ? rng.Signed() : 0.0;
    out[static_cast<std::size_t>(start + i)] += (tick * 0.5 + resonance.Process(tick) * 6.0) * level;
  }
}

// Pistol reload: magazine out, a short slide of metal, magazine in, slide released.
Signal PistolReload() {
  Signal out(SampleCount(0.6));
  AddClick(out, 0.01, 2600, 41, 0.7);
  Random rng(42);
  Biquad slide;
  slide.SetBandPass(3200, 2);
  for (int i = SampleCount(0.12); i < SampleCount(0.22); ++i) {
    const double t = Seconds(i) - 0.12;
    out[static_cast<std::size_t>(i)] += slide.Process(rng.Signed()) * std::sin(kPi * t / 0.1) * 0.5;
  }
  AddClick(out, 0.3, 1900, 43, 1.0);
  AddClick(out, 0.45, 3400, 44, 0.8);
  Finish(out, 0.8, 0.001, 0.05);
  return out;
}

// A voice-like groan: a glottal sawtooth falling in pitch, shaped by two vowel formants.
Signal DeathGroan() {
  Random rng(51);
  Signal out(SampleCount(0.75));
  Biquad f1, f2, f3;
  OnePole breath;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(static_cast<int>(i));
    const double pitch = 95 + 110 * std::exp(-t / 0.25) + 6 * Sine(t * 7);
    phase += pitch / kSampleRate;
    const double source = Saw(phase) + 0.15 * breath.LowPass(rng.Signed(), 3000);
    if (i % 64 == 0) {
      f1.SetBandPass(720 - 220 * t, 6);
      f2.SetBandPass(1150 - 300 * t, 8);
      f3.SetBandPass(2500, 10);
    }
    const double voice = f1.Process(source) * 1.0 + f2.Process(source) * 0.6 + f3.Process(source) * 0.2;
    out[i] = voice * Decay(t, 0.03, 0.3);
  }
  Finish(out, 0.85, 0.01, 0.2);
  return out;
}

// Wet splatter: a low noise burst and a few squelches sweeping down.
Signal Gib() {
  Random rng(61);
  Signal out(SampleCount(0.7));
  OnePole low;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(static_cast<int>(i));
    out[i] = low.LowPass(rng.Signed(), 500 + 2500 * std::exp(-t / 0.05)) * Decay(t, 0.001, 0.12) * 2.0;
  }
  const double starts[] = {0.02, 0.11, 0.19, 0.33};
  for (int k = 0; k < 4; ++k) {
    Biquad squelch;
    const long start = SampleCount(starts[k]);
    for (int i = 0; i < SampleCount(0.16) && start + i < static_cast<long>(out.size()); ++i) {
      const double t = Seconds(i);
      if (i % 32 == 0) squelch.SetBandPass(900 * std::exp(-t / 0.06) + 180 + 90 * k, 5);
      out[static_cast<std::size_t>(start + i)] +=
          squelch.Process(rng.Signed()) * Decay(t, 0.004, 0.04) * (3.0 - 0.5 * k);
    }
  }
  Finish(out, 0.85, 0.001, 0.15);
  return out;
}

// A bullet striking a body: a dull thud with a soft slap on top.
Signal HitThud() {
  Random rng(71);
  Signal out(SampleCount(0.18));
  OnePole slap;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(static_cast<int>(i));
    phase += (60 + 110 * std::exp(-t / 0.02)) / kSampleRate;
    out[i] = Sine(phase) * Decay(t, 0.001, 0.045) + slap.LowPass(rng.Signed(), 2500) * Decay(t, 0.0005, 0.012) * 1.2;
  }
  Finish(out, 0.85, 0.0005, 0.05);
  return out;
}

// The head popping back on: a quick upward bloop.
Signal Pop() {
  Signal out(SampleCount(0.14));
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = Seconds(static_cast<int>(i));
    phase += (300 + 900 * (1 - std::exp(-t / 0.02))) / kSampleRate;
    out[i] = Sine(phase) * Decay(t, 0.002, 0.035);
  }
  Finish(out, 0.8, 0.001, 0.04);
  return out;
}

// A tone with a few harmonics and its own decay, added at a given time.
void AddTone(Signal& out, double at, double frequency, double duration, double decay, double level, double brightness) {
  const long start = SampleCount(at);
  for (int i = 0; i < SampleCount(duration) && start + i < static_cast<long>(out.size()); ++i) {
    const double t = Seconds(i);
    const double p = frequency * t;
    const double tone = Sine(p) + brightness * (0.5 * Sine(2 * p) + 0.25 * Sine(3 * p));
    out[static_cast<std::size_t>(start + i)] += tone * Decay(t, 0.003, decay) * level;
  }
}

double Midi(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

Signal Pickup() {
  Signal out(SampleCount(0.28));
  AddTone(out, 0.0, Midi(79), 0.15, 0.05, 0.7, 0.8);
  AddTone(out, 0.07, Midi(86), 0.2, 0.07, 0.8, 0.8);
  Finish(out, 0.8, 0.001, 0.05);
  return out;
}

Signal HealthChime() {
  Signal out(SampleCount(0.9));
  const double notes[] = {72, 76, 79, 84};
  for (int k = 0; k < 4; ++k) AddTone(out, k * 0.07, Midi(notes[k]), 0.8 - k * 0.07, 0.18, 0.6, 0.3);
  Finish(out, 0.75, 0.002, 0.3);
  return out;
}

Signal MenuMove() {
  Signal out(SampleCount(0.07));
  AddTone(out, 0.0, Midi(84), 0.07, 0.018, 1.0, 0.6);
  Finish(out, 0.6, 0.001, 0.02);
  return out;
}

Signal MenuSelect() {
  Signal out(SampleCount(0.22));
  AddTone(out, 0.0, Midi(76), 0.1, 0.03, 0.8, 0.6);
  AddTone(out, 0.06, Midi(83), 0.16, 0.05, 1.0, 0.6);
  Finish(out, 0.65, 0.001, 0.05);
  return out;
}

// Loops: every modulation completes whole cycles in the loop, and the noise is filtered
// twice round the loop so the filter's state at the end matches its state at the start.
template <typename Filter>
Signal FilterRound(const Signal& input, Filter&& filter) {
  for (const double sample : input) filter(sample);
  Signal out(input.size());
  for (std::size_t i = 0; i < input.size(); ++i) out[i] = filter(input[i]);
  return out;
}

Signal FlamerLoop() {
  const int n = SampleCount(1.6);
  Random rng(81);
  Signal noise(static_cast<std::size_t>(n));
  for (double& s : noise) s = rng.Signed();
  Biquad hiss, roarA;
  OnePole roarB;
  hiss.SetBandPass(1400, 0.8);
  roarA.SetLowPass(260, 0.9);
  const Signal hissed = FilterRound(noise, [&](double x) { return hiss.Process(x); });
  const Signal roared = FilterRound(noise, [&](double x) { return roarB.LowPass(roarA.Process(x), 400); });
  // Crackles: short decaying pops placed at random, wrapping round the loop's end.
  Signal crackle(static_cast<std::size_t>(n), 0.0);
  for (int k = 0; k < 40; ++k) {
    const long at = static_cast<long>(rng.Uniform() * n);
    Signal pop(SampleCount(0.01));
    const double level = rng.Range(0.3, 1.0);
    for (std::size_t i = 0; i < pop.size(); ++i) pop[i] = rng.Signed() * std::exp(-static_cast<double>(i) / 30.0);
    Mix(crackle, pop, at, level, true);
  }
  Signal out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double cycle = static_cast<double>(i) / n;
    const double swell = 1.0 + 0.2 * Sine(cycle * 3) + 0.1 * Sine(cycle * 7 + 0.3);
    out[static_cast<std::size_t>(i)] = (hissed[i] * 1.3 + roared[i] * 2.5) * swell + crackle[i] * 0.25;
  }
  FinishLoop(out, 0.7);
  return out;
}

Signal JetpackLoop() {
  const int n = SampleCount(1.0);
  Random rng(91);
  Signal noise(static_cast<std::size_t>(n));
  for (double& s : noise) s = rng.Signed();
  Biquad roar, whistle;
  roar.SetLowPass(520, 1.2);
  whistle.SetBandPass(2300, 4);
  const Signal roared = FilterRound(noise, [&](double x) { return roar.Process(x); });
  const Signal whistled = FilterRound(noise, [&](double x) { return whistle.Process(x); });
  Signal out(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    const double cycle = static_cast<double>(i) / n;
    const double flutter = 1.0 + 0.25 * Sine(cycle * 16);  // the burner's pulse, 16 per loop
    const double hum = Sine(cycle * 70) * 0.25 + Sine(cycle * 140) * 0.1;
    out[static_cast<std::size_t>(i)] = roared[i] * 2.2 * flutter + whistled[i] * 0.35 + hum;
  }
  FinishLoop(out, 0.7);
  return out;
}

}  // namespace

std::vector<SoundRecipe> EffectSounds() {
  return {
      {"menu1.wav", 2, MenuMove},
      {"menu3.wav", 2, MenuSelect},
      {"Platinum.wav", 4, Pistol},
      {"PlatRld.wav", 2, PistolReload},
      {"M4.wav", 8, Carbine},
      {"Sniper.wav", 3, Sniper},
      {"Shotgun.wav", 4, ShotgunBlast},
      {"Blaster.wav", 2, Blaster},
      {"GrenFire.wav", 4, GrenadeLaunch},
      {"Explode.wav", 6, Explosion},
      {"Flamer.wav", 1, FlamerLoop},
      {"Jetpack.wav", 1, JetpackLoop},
      {"HitMan.wav", 4, HitThud},
      {"die4.wav", 4, DeathGroan},
      {"Gib1.wav", 3, Gib},
      {"Pop.wav", 2, Pop},
      {"pickup.wav", 2, Pickup},
      {"PwrHealth.wav", 1, HealthChime},
  };
}

}  // namespace content
