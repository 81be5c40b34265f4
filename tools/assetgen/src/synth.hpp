// Sound synthesis for the effects, the music and the voice finishing: oscillators, envelopes,
// filters, a small reverb, and the Ogg Vorbis writer.
#pragma once

#include "draw.hpp"  // Rng, kPi

#include <cmath>
#include <string>
#include <vector>

namespace velmora::assetgen {

constexpr int kRate = 44100;

// A mono clip of float samples.
struct Clip {
  std::vector<float> s;
  int rate = kRate;

  explicit Clip(double seconds = 0, int r = kRate) : s(static_cast<size_t>(seconds * r + 0.5), 0.0f), rate(r) {}
  size_t size() const { return s.size(); }
  double seconds() const { return static_cast<double>(s.size()) / rate; }
  // Mixes another clip in at a time offset with a gain, growing this clip when needed.
  void mix(const Clip& o, double at, double gain = 1.0);
  // Adds f(t) for t in [0, dur) starting at `at`.
  template <class F>
  void add(double at, double dur, F f) {
    const size_t i0 = static_cast<size_t>(at * rate), n = static_cast<size_t>(dur * rate);
    if (s.size() < i0 + n) s.resize(i0 + n, 0.0f);
    for (size_t i = 0; i < n; ++i) s[i0 + i] += static_cast<float>(f(static_cast<double>(i) / rate));
  }
};

// Envelopes (t in seconds).
inline double expDecay(double t, double tau) { return std::exp(-t / tau); }
inline double attackDecay(double t, double attack, double tau) {
  return t < attack ? t / attack : std::exp(-(t - attack) / tau);
}
// Attack, hold at full, then release over `release` ending at `dur`.
double ahr(double t, double attack, double dur, double release);

double midiHz(double note);

// Band-limited-ish waves from a phase in cycles.
inline double sine(double ph) { return std::sin(2 * kPi * ph); }
double saw(double ph, double hz, int rate = kRate);  // softened saw (sum of harmonics below Nyquist / 2)
double square(double ph, double hz, int rate = kRate);

// RBJ biquad.
class Biquad {
 public:
  enum Kind { LowPass, HighPass, BandPass, Peak };
  Biquad(Kind k, double hz, double q, int rate = kRate, double gainDb = 0);
  void set(Kind k, double hz, double q, int rate = kRate, double gainDb = 0);
  float operator()(float x);

 private:
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
};

void filter(Clip& c, Biquad f);

// A small room reverb (comb and all-pass network); wet mix 0..1.
void reverb(Clip& c, double roomSize, double damping, double wet, double tailSeconds = 1.0);

// Scales the clip so its peak is `peak` (0..1), with a gentle soft clip first.
void normalize(Clip& c, double peak = 0.89);
void fadeOut(Clip& c, double seconds);
void fadeIn(Clip& c, double seconds);
// Cuts leading and trailing parts quieter than the threshold (keeps `pad` seconds around).
void trimSilence(Clip& c, double threshold = 0.01, double pad = 0.02);

// White noise source.
class Noise {
 public:
  explicit Noise(uint64_t seed) : rng_(seed) {}
  double operator()() { return rng_.uniform() * 2 - 1; }

 private:
  Rng rng_;
};

// Writes Ogg Vorbis: mono from one clip, stereo from two of equal length.
void writeOgg(const std::string& path, const Clip& left, const Clip* right = nullptr, double quality = 0.3);

}  // namespace velmora::assetgen
