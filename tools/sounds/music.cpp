// The music, composed here note by note: a chord progression per section, a melody
// grown from a short motif that is repeated, answered and varied, a bass line, pads and
// drums with fills at the ends of sections. Loops are rendered onto a circle, so notes that
// ring past the end continue at the start and the loop point is seamless.
#include <algorithm>
#include <array>
#include <cmath>

#include "sounds.h"

namespace content {
namespace {

double Frequency(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// One section of a piece: chords (semitones above the key, root first), one per bar.
struct Section {
  std::vector<std::array<int, 3>> chords;
  int melodyOctave;  // added to the melody's base register, in semitones
  int drumStyle;     // 0 sparse, 1 driving, 2 half-time
  std::uint64_t motifSeed;
  bool answer;  // second half of the section answers the motif instead of repeating it
};

struct Piece {
  double bpm;
  int key;  // MIDI note of the tonic in the bass register
  bool loop;
  double endTail;  // seconds of ring-out after the last bar (non-looping pieces)
  std::vector<Section> sections;
  double leadBrightness;
  double padLevel;
};

constexpr std::array<int, 7> kMinorScale = {0, 2, 3, 5, 7, 8, 10};

class Composer {
 public:
  explicit Composer(const Piece& piece) : piece_(piece) {
    int bars = 0;
    for (const Section& s : piece.sections) bars += static_cast<int>(s.chords.size());
    barSeconds_ = 4 * 60.0 / piece.bpm;
    const double length = bars * barSeconds_ + (piece.loop ? 0.0 : piece.endTail);
    mix_.assign(static_cast<std::size_t>(SampleCount(length)), 0.0);
  }

  Signal Render() {
    int bar = 0;
    for (std::size_t s = 0; s < piece_.sections.size(); ++s) {
      const Section& section = piece_.sections[s];
      const bool lastSection = s + 1 == piece_.sections.size();
      Melody(section, bar, lastSection);
      for (std::size_t b = 0; b < section.chords.size(); ++b) {
        const auto& chord = section.chords[b];
        const bool sectionEnd = b + 1 == section.chords.size();
        Bass(chord, bar, section.drumStyle, sectionEnd);
        Pad(chord, bar);
        Drums(bar, section.drumStyle, b == 0, sectionEnd, lastSection && sectionEnd);
        ++bar;
      }
    }
    return mix_;
  }

 private:
  double BeatSeconds() const { return barSeconds_ / 4.0; }
  double At(int bar, double beat) const { return bar * barSeconds_ + beat * BeatSeconds(); }

  void Place(const Signal& note, double when, double gain) { Mix(mix_, note, SampleCount(when), gain, piece_.loop); }

  // Nearest scale note to a MIDI pitch; chord tones win on strong beats.
  int Snap(int pitch, const std::array<int, 3>& chord, bool strong) const {
    int best = pitch, bestDistance = 1000;
    for (int candidate = pitch - 6; candidate <= pitch + 6; ++candidate) {
      const int degree = ((candidate - piece_.key) % 12 + 12) % 12;
      bool allowed = false;
      if (strong) {
        for (const int tone : chord) allowed = allowed || (tone % 12) == degree;
      } else {
        for (const int tone : kMinorScale) allowed = allowed || tone == degree;
        for (const int tone : chord) allowed = allowed || (tone % 12) == degree;  // raised leading note
      }
      const int distance = std::abs(candidate - pitch);
      if (allowed && distance < bestDistance) {
        best = candidate;
        bestDistance = distance;
      }
    }
    return best;
  }

  // A two-bar motif: rhythm and a contour of steps; repeated over the section's chords,
  // then answered (new contour, same rhythm) or varied, and closed on a long chord tone.
  void Melody(const Section& section, int firstBar, bool lastSection) {
    Random rng(section.motifSeed);
    constexpr std::array<std::array<double, 8>, 4> kRhythms = {{
        {0, 1, 1.5, 2, 3, -1, -1, -1},
        {0, 0.5, 1, 2, 2.5, 3, 3.5, -1},
        {0, 1.5, 2, 3, -1, -1, -1, -1},
        {0, 0.75, 1.5, 2, 2.5, 3, -1, -1},
    }};
    const auto& barOne = kRhythms[rng.Below(4)];
    const auto& barTwo = kRhythms[rng.Below(4)];
    std::vector<int> contour, answer;
    for (int i = 0; i < 16; ++i) contour.push_back(rng.Below(5) - 2);
    for (int i = 0; i < 16; ++i) answer.push_back(rng.Below(5) - 2);

    const int bars = static_cast<int>(section.chords.size());
    const int base = piece_.key + 24 + section.melodyOctave;
    int pitch = base + 7;
    for (int b = 0; b < bars; ++b) {
      const auto& chord = section.chords[b];
      const auto& rhythm = (b % 2 == 0) ? barOne : barTwo;
      const bool secondHalf = b >= bars / 2;
      const std::vector<int>& steps = (secondHalf && section.answer) ? answer : contour;
      if (b % 2 == 0) pitch = Snap(base + 7 + (secondHalf ? 3 : 0), chord, true);
      const bool closing = b == bars - 1;
      int count = 0;
      for (const double beat : rhythm) count += beat >= 0 ? 1 : 0;
      for (int n = 0; n < count; ++n) {
        const double beat = rhythm[n];
        const double next = n + 1 < count ? rhythm[n + 1] : 4.0;
        if (closing && beat >= 2) {
          // End of the section: land on the chord's root and hold it.
          const int root = Snap(pitch, {chord[0], chord[0], chord[0]}, true);
          Place(Lead(Frequency(root), (lastSection && !piece_.loop ? 3.5 : 2.0) * BeatSeconds()),
                At(firstBar + b, beat), 0.42);
          break;
        }
        const int step = steps[(b % 2) * 8 + n];
        pitch = Snap(pitch + step * 2, chord, beat == std::floor(beat) && static_cast<int>(beat) % 2 == 0);
        // Fold by octaves rather than clamp, so the note stays in the key.
        if (pitch > base + 17) pitch -= 12;
        if (pitch < base - 3) pitch += 12;
        const double length = std::min(next - beat, 1.0) * BeatSeconds() * 0.92;
        Place(Lead(Frequency(pitch), length), At(firstBar + b, beat), 0.38);
      }
    }
  }

  void Bass(const std::array<int, 3>& chord, int bar, int style, bool sectionEnd) {
    const int root = piece_.key + chord[0] % 12;
    const int fifth = root + 7;
    constexpr std::array<std::array<int, 8>, 3> kPatterns = {{
        {0, -1, 0, -1, 0, -1, 2, -1},  // sparse: 0 root, 1 octave, 2 fifth, -1 rest
        {0, 0, 1, 0, 0, 2, 1, 0},      // driving eighths
        {0, -1, -1, 2, 0, -1, 1, -1},  // half-time
    }};
    const auto& pattern = kPatterns[style];
    for (int e = 0; e < 8; ++e) {
      if (pattern[e] < 0) continue;
      if (sectionEnd && e >= 6) continue;
      const int note = pattern[e] == 0 ? root : pattern[e] == 1 ? root + 12 : fifth;
      Place(BassNote(Frequency(note), BeatSeconds() * (style == 0 ? 0.95 : 0.45)), At(bar, e * 0.5), 0.32);
    }
  }

  void Pad(const std::array<int, 3>& chord, int bar) {
    for (const int tone : chord) {
      const int note = piece_.key + 12 + tone;
      Place(PadNote(Frequency(note), barSeconds_ * 1.05), At(bar, 0), 0.07 * piece_.padLevel);
    }
  }

  void Drums(int bar, int style, bool sectionStart, bool sectionEnd, bool finalBar) {
    if (finalBar && !piece_.loop) {
      Place(Kick(), At(bar, 0), 0.6);
      Place(Crash(), At(bar, 0), 0.22);
      return;
    }
    if (style == 0) {
      Place(Kick(), At(bar, 0), 0.5);
      Place(Kick(), At(bar, 2.5), 0.35);
      for (int e = 0; e < 8; ++e) Place(Hat(false), At(bar, e * 0.5), e % 2 ? 0.05 : 0.08);
    } else if (style == 1) {
      for (const double beat : {0.0, 1.0, 2.0, 2.75, 3.0}) Place(Kick(), At(bar, beat), 0.45);
      Place(Snare(), At(bar, 1), 0.4);
      if (!sectionEnd) Place(Snare(), At(bar, 3), 0.4);
      for (int e = 0; e < 8; ++e) Place(Hat(e == 7), At(bar, e * 0.5), e % 2 ? 0.07 : 0.11);
    } else {
      Place(Kick(), At(bar, 0), 0.55);
      Place(Kick(), At(bar, 1.5), 0.4);
      if (!sectionEnd) Place(Snare(), At(bar, 2), 0.42);
      for (int e = 0; e < 4; ++e) Place(Hat(e == 3), At(bar, e), 0.09);
    }
    if (sectionEnd) {
      // A fill into the next section: a rising run of snare hits.
      for (int k = 0; k < 8; ++k) Place(Snare(), At(bar, 2 + k * 0.25), 0.18 + 0.03 * k);
    }
    if (sectionStart) Place(Crash(), At(bar, 0), 0.15);
  }

  // Instruments.
  Signal Lead(double frequency, double length) const {
    Signal out(SampleCount(length + 0.12));
    OnePole tone;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double vibrato = 1.0 + 0.004 * Sine(5.5 * t) * std::min(1.0, t / 0.25);
      phase += frequency * vibrato / kSampleRate;
      const double wave = 0.6 * Square(phase, 0.3) + 0.4 * Triangle(phase * 1.003);
      const double release = t < length ? 1.0 : std::exp(-(t - length) / 0.03);
      const double env = std::min(1.0, t / 0.008) * (0.7 + 0.3 * std::exp(-t / 0.12)) * release;
      out[i] = tone.LowPass(wave, 1400 + 2600 * piece_.leadBrightness) * env;
    }
    return out;
  }

  Signal BassNote(double frequency, double length) const {
    Signal out(SampleCount(length + 0.05));
    OnePole filter;
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      phase += frequency / kSampleRate;
      const double release = t < length ? 1.0 : std::exp(-(t - length) / 0.015);
      const double env = std::min(1.0, t / 0.004) * release;
      const double cutoff = 250 + 900 * std::exp(-t / 0.06);
      out[i] = (filter.LowPass(Saw(phase), cutoff) * 1.4 + 0.5 * Sine(phase)) * env;
    }
    return out;
  }

  Signal PadNote(double frequency, double length) const {
    Signal out(SampleCount(length + 0.4));
    OnePole filter;
    double p1 = 0, p2 = 0.31, p3 = 0.67;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      p1 += frequency * 0.997 / kSampleRate;
      p2 += frequency * 1.003 / kSampleRate;
      p3 += frequency * 0.5 / kSampleRate;
      const double release = t < length ? 1.0 : std::exp(-(t - length) / 0.12);
      const double env = std::min(1.0, t / 0.15) * release;
      out[i] = filter.LowPass(Saw(p1) + Saw(p2) + 0.6 * Saw(p3), 900) * env;
    }
    return out;
  }

  Signal Kick() const {
    Signal out(SampleCount(0.35));
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      phase += (45 + 95 * std::exp(-t / 0.03)) / kSampleRate;
      out[i] = Sine(phase) * Decay(t, 0.001, 0.12) * (i + 200 < out.size() ? 1.0 : (out.size() - i) / 200.0);
    }
    return out;
  }

  Signal Snare() {
    Signal out(SampleCount(0.2));
    Biquad band;
    band.SetBandPass(1900, 0.9);
    double phase = 0;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      phase += 185.0 / kSampleRate;
      const double fade = i + 100 < out.size() ? 1.0 : (out.size() - i) / 100.0;
      out[i] =
          (band.Process(noise_.Signed()) * 1.6 * Decay(t, 0.001, 0.05) + Sine(phase) * Decay(t, 0.001, 0.03)) * fade;
    }
    return out;
  }

  Signal Hat(bool open) {
    Signal out(SampleCount(open ? 0.16 : 0.05));
    OnePole low;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      const double fade = i + 50 < out.size() ? 1.0 : (out.size() - i) / 50.0;
      out[i] = low.HighPass(noise_.Signed(), 7000) * Decay(t, 0.0005, open ? 0.05 : 0.012) * fade;
    }
    return out;
  }

  Signal Crash() {
    Signal out(SampleCount(1.6));
    OnePole low;
    for (std::size_t i = 0; i < out.size(); ++i) {
      const double t = static_cast<double>(i) / kSampleRate;
      out[i] = low.HighPass(noise_.Signed(), 4500) * Decay(t, 0.002, 0.45) * (1.0 - t / 1.6);
    }
    return out;
  }

  const Piece& piece_;
  double barSeconds_;
  Signal mix_;
  Random noise_{7};
};

// Chords in A minor terms: i, III, iv, v, V, VI, VII.
constexpr std::array<int, 3> i_ = {0, 3, 7}, III = {3, 7, 10}, iv = {5, 8, 12}, v_ = {7, 10, 14}, V = {7, 11, 14},
                             VI = {8, 12, 15}, VII = {10, 14, 17};

Piece GamePiece() {
  // 24 bars at 132 beats a minute: about 43.6 seconds.
  return {132,
          45,
          true,
          0.0,
          {{{i_, VI, III, VII, i_, VI, iv, V}, 0, 1, 101, false},
           {{iv, v_, VI, VII, iv, VI, V, V}, 5, 2, 102, true},
           {{i_, VI, III, VII, i_, iv, V, i_}, 0, 1, 101, true}},
          0.6,
          1.0};
}

Piece MenuPiece() {
  // 16 bars at 92 beats a minute: about 41.7 seconds.
  return {92,
          50,
          true,
          0.0,
          {{{i_, iv, VII, III, VI, iv, V, V}, 0, 0, 201, false}, {{VI, VII, i_, i_, iv, VI, V, i_}, 3, 2, 202, true}},
          0.2,
          1.6};
}

Piece EndPiece() {
  // A short cadence to close a match, ringing out on the tonic.
  return {110, 45, false, 2.5, {{{iv, V, i_}, 0, 2, 301, false}}, 0.4, 1.2};
}

Signal RenderLoop(const Piece& piece) {
  Signal out = Composer(piece).Render();
  FinishLoop(out, 0.85);
  return out;
}

Signal RenderEnding() {
  Signal out = Composer(EndPiece()).Render();
  Finish(out, 0.85, 0.005, 1.5);
  return out;
}

}  // namespace

std::vector<SoundRecipe> MusicPieces() {
  return {
      {"MenuMusic.wav", 1, [] { return RenderLoop(MenuPiece()); }},
      {"GameMusic01.wav", 1, [] { return RenderLoop(GamePiece()); }},
      {"GameMusicEnd.wav", 1, RenderEnding},
  };
}

}  // namespace content
