// The lobby's music: a short lounge-jazz loop (electric piano, walking bass, brushed drums and a
// vibraphone tune), rendered so that its end runs straight into its start.
#include "output.hpp"
#include "synth.hpp"

#include <filesystem>
#include <string>
#include <vector>

namespace velmora::assetgen {

namespace {

constexpr double kBpm = 96;
constexpr double kBeat = 60.0 / kBpm;
constexpr int kBars = 8;
constexpr double kLoop = kBars * 4 * kBeat;

// Swung eighths: the off-beat falls two thirds into the beat.
double swingTime(int bar, double beat) {
  double whole = std::floor(beat), frac = beat - whole;
  if (std::abs(frac - 0.5) < 1e-6) frac = 2.0 / 3.0;
  return (bar * 4 + whole + frac) * kBeat;
}

struct Stereo {
  Clip l, r;
  explicit Stereo(double seconds) : l(seconds), r(seconds) {}
  void mix(const Clip& c, double at, double gain, double pan) {  // pan -1 left .. 1 right
    l.mix(c, at, gain * std::sqrt((1 - pan) / 2));
    r.mix(c, at, gain * std::sqrt((1 + pan) / 2));
  }
};

Clip epianoNote(double hz, double dur, double vel) {
  Clip c(dur + 0.6);
  c.add(0, dur + 0.6, [&](double t) {
    double index = 1.3 * expDecay(t, 0.3) + 0.25;
    double mod = index * sine(hz * t);
    double tine = 0.08 * sine(hz * 14 * t) * expDecay(t, 0.015);
    double env = attackDecay(t, 0.004, 1.1) * (t < dur ? 1.0 : expDecay(t - dur, 0.12));
    double trem = 1 + 0.08 * std::sin(2 * kPi * 4.5 * t);
    return vel * 0.16 * (std::sin(2 * kPi * hz * t + mod) + tine) * env * trem;
  });
  return c;
}

Clip bassNote(double hz, double dur) {
  Clip c(dur + 0.2);
  c.add(0, dur + 0.2, [&](double t) {
    double env = attackDecay(t, 0.006, 0.5) * (t < dur ? 1.0 : expDecay(t - dur, 0.04));
    double v = sine(hz * t) + 0.35 * sine(2 * hz * t) * expDecay(t, 0.15) + 0.12 * sine(3 * hz * t) * expDecay(t, 0.06);
    return 0.5 * v * env;
  });
  return c;
}

Clip vibes(double hz, double dur) {
  Clip c(dur + 1.0);
  c.add(0, dur + 1.0, [&](double t) {
    double env = attackDecay(t, 0.002, 0.9) * (t < dur ? 1.0 : expDecay(t - dur, 0.3));
    double trem = 1 + 0.25 * std::sin(2 * kPi * 5.0 * t);
    return 0.2 * (sine(hz * t) + 0.25 * sine(4 * hz * t) * expDecay(t, 0.08)) * env * trem;
  });
  return c;
}

Clip ride(uint64_t seed, double vel) {
  Clip c(1.4);
  Noise nz(seed);
  Biquad hp(Biquad::HighPass, 6500, 0.7), pk(Biquad::BandPass, 9000, 2);
  const double partials[] = {3120, 4410, 5290, 6780};
  for (size_t i = 0; i < c.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    double metal = 0;
    for (double p : partials) metal += sine(p * t);
    float x = static_cast<float>(nz() * 0.35 + metal * 0.14);
    c.s[i] = static_cast<float>((hp(x) + 0.5 * pk(x)) * attackDecay(t, 0.001, 0.2) * vel * 0.16);
  }
  return c;
}

Clip brush(uint64_t seed, double vel) {
  Clip c(0.6);
  Noise nz(seed);
  Biquad bp(Biquad::BandPass, 3000, 0.6);
  for (size_t i = 0; i < c.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    c.s[i] = bp(static_cast<float>(nz() * attackDecay(t, 0.012, 0.08) * vel * 0.3));
  }
  return c;
}

Clip kick(double vel) {
  Clip c(0.7);
  c.add(0, 0.7, [&](double t) {
    double hz = 55 * (1 + 1.5 * expDecay(t, 0.02));
    return vel * 0.55 * std::sin(2 * kPi * hz * t) * attackDecay(t, 0.002, 0.09);
  });
  return c;
}

struct Chord {
  int root;                 // bass root (midi)
  std::vector<int> voices;  // piano voicing (midi)
};

// Cmaj9 | Am9 | Dm9 | G13 | Cmaj9 | A7b9 | Dm9 | G13, and round again.
const Chord kChords[kBars] = {
    {36, {52, 55, 59, 62}}, {45, {55, 59, 60, 64}}, {38, {53, 57, 60, 64}}, {43, {53, 57, 59, 64}},
    {36, {52, 55, 59, 62}}, {45, {55, 58, 61, 67}}, {38, {53, 57, 60, 64}}, {43, {53, 56, 59, 64}},
};

// A walking line for each bar: four quarter notes leading to the next root.
const int kWalk[kBars][4] = {
    {36, 40, 43, 44}, {45, 43, 41, 40}, {38, 41, 45, 42}, {43, 47, 41, 37},
    {36, 40, 43, 46}, {45, 44, 43, 39}, {38, 41, 45, 44}, {43, 38, 41, 35},
};

// The vibraphone's tune: (bar, beat, midi, beats long).
struct Note {
  int bar;
  double beat;
  int midi;
  double len;
};
const Note kTune[] = {
    {0, 0.5, 76, 1.0}, {0, 1.5, 79, 0.5}, {0, 2.0, 83, 1.5}, {1, 0.5, 81, 0.5}, {1, 1.0, 79, 1.0},
    {1, 2.5, 76, 1.5}, {2, 1.0, 77, 0.5}, {2, 1.5, 81, 0.5}, {2, 2.0, 84, 1.5}, {3, 0.0, 83, 1.0},
    {3, 1.5, 81, 0.5}, {3, 2.0, 79, 2.0}, {4, 0.5, 76, 1.0}, {4, 1.5, 79, 0.5}, {4, 2.0, 86, 1.5},
    {5, 0.5, 85, 0.5}, {5, 1.0, 82, 1.0}, {5, 2.5, 79, 1.0}, {6, 0.0, 77, 1.0}, {6, 1.5, 81, 0.5},
    {6, 2.0, 84, 1.0}, {6, 3.0, 83, 0.5}, {7, 0.0, 81, 1.5}, {7, 2.0, 79, 0.5}, {7, 2.5, 77, 1.5},
};

void renderPass(Stereo& mix, double offset) {
  for (int bar = 0; bar < kBars; ++bar) {
    const Chord& ch = kChords[bar];
    // piano comping: the Charleston rhythm, on 1 and the "and" of 2
    const double hits[][2] = {{0.0, 1.2}, {1.5, 1.6}};
    for (auto& h : hits) {
      double at = offset + swingTime(bar, h[0]);
      for (size_t v = 0; v < ch.voices.size(); ++v) {
        double pan = -0.3 + 0.2 * static_cast<double>(v);
        mix.mix(epianoNote(midiHz(ch.voices[v]), h[1] * kBeat, bar % 2 ? 0.85 : 1.0), at + v * 0.006, 0.9, pan);
      }
    }
    // walking bass
    for (int q = 0; q < 4; ++q) {
      mix.mix(bassNote(midiHz(kWalk[bar][q]), kBeat * 0.92), offset + swingTime(bar, q), 1.0, 0.0);
    }
    // drums: ride on 1, 2, and-of-2, 3, 4, and-of-4; brushes on 2 and 4; a soft kick on 1
    const double rideBeats[] = {0, 1, 1.5, 2, 3, 3.5};
    for (double b : rideBeats) {
      double vel = (b == 1 || b == 3) ? 1.0 : (b - std::floor(b) > 0 ? 0.6 : 0.8);
      mix.mix(ride(static_cast<uint64_t>(bar * 10 + b * 2), vel), offset + swingTime(bar, b), 1.0, 0.35);
    }
    mix.mix(brush(static_cast<uint64_t>(500 + bar), 1.0), offset + swingTime(bar, 1), 1.0, -0.15);
    mix.mix(brush(static_cast<uint64_t>(600 + bar), 1.0), offset + swingTime(bar, 3), 1.0, -0.15);
    mix.mix(kick(0.8), offset + swingTime(bar, 0), 1.0, 0.0);
  }
  for (const Note& n : kTune) {
    mix.mix(vibes(midiHz(n.midi), n.len * kBeat), offset + swingTime(n.bar, n.beat), 0.75, 0.25);
  }
}

}  // namespace

void makeMusic(Output& out) {
  std::filesystem::create_directories(out.root() + "/Audio");
  // Two passes, so the second one starts with the first one's ringing notes and reverb: cut out,
  // it loops without a seam.
  Stereo mix(2 * kLoop + 2.0);
  renderPass(mix, 0);
  renderPass(mix, kLoop);
  reverb(mix.l, 0.84, 0.35, 0.22, 0);
  reverb(mix.r, 0.86, 0.35, 0.22, 0);
  const size_t a = static_cast<size_t>(kLoop * kRate), n = static_cast<size_t>(kLoop * kRate);
  Clip l(0), r(0);
  l.s.assign(mix.l.s.begin() + a, mix.l.s.begin() + a + n);
  r.s.assign(mix.r.s.begin() + a, mix.r.s.begin() + a + n);
  float peak = 0;
  for (size_t i = 0; i < n; ++i) peak = std::max({peak, std::abs(l.s[i]), std::abs(r.s[i])});
  const float g = peak > 0 ? 0.8f / peak : 1.0f;
  for (size_t i = 0; i < n; ++i) {
    l.s[i] *= g;
    r.s[i] *= g;
  }
  writeOgg(out.root() + "/Audio/BGM_loby.ogg", l, &r, 0.25);
  out.file("Audio/BGM_loby.ogg");
}

}  // namespace velmora::assetgen
