/*
 * Shapes sound as mono float clips and encodes them as Ogg Vorbis. The oscillators and envelopes
 * are pure functions of phase or time, while the filter and the reverb's delay lines carry state
 * from sample to sample and so must be fed a clip in order. The finishing steps change a clip in
 * place, and their order matters: reverb can lengthen a clip and alter its level, so a wanted peak
 * or a fade to zero has to be applied after it. The writer takes one or two finished clips and
 * streams them through the encoder in small chunks.
 */
#include "synth.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace velmora::assetgen {

// Samples are added index by index without reading o.rate, so both clips need the same rate. The
// offset must not be negative; at 44100 Hz, 0.5 s starts at sample 22050.
void Clip::mix(const Clip& o, double at, double gain) {
  const size_t i0 = static_cast<size_t>(at * rate);
  if (s.size() < i0 + o.s.size()) s.resize(i0 + o.s.size(), 0.0f);
  for (size_t i = 0; i < o.s.size(); ++i) s[i0 + i] += static_cast<float>(o.s[i] * gain);
}

// With attack 0.1, dur 1 and release 0.2, t = 0.9 gives (1 - 0.9) / 0.2 = 0.5. A zero release
// never divides, because t > dur has already returned.
double ahr(double t, double attack, double dur, double release) {
  if (t < attack) return t / attack;
  if (t > dur) return 0;
  if (t > dur - release) return (dur - t) / release;
  return 1;
}

double midiHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Sums at most 24 harmonics and keeps them under 0.4 of the rate to avoid aliasing: 1000 Hz at
// 44100 gives 17. The alternating signs make the wave rise through zero at phase 0 and jump at
// phase 0.5.
double saw(double ph, double hz, int rate) {
  const int n = std::max(1, std::min(24, static_cast<int>(rate / 2.5 / std::max(hz, 1.0))));
  double v = 0;
  for (int k = 1; k <= n; ++k) v += std::sin(2 * kPi * ph * k) / k * (k % 2 ? 1 : -1);
  return v * 0.6;
}

// Here n is the highest harmonic number, not a count: a limit of 24 sums the 12 odd harmonics 1 to
// 23.
double square(double ph, double hz, int rate) {
  const int n = std::max(1, std::min(24, static_cast<int>(rate / 2.5 / std::max(hz, 1.0))));
  double v = 0;
  for (int k = 1; k <= n; k += 2) v += std::sin(2 * kPi * ph * k) / k;
  return v * 0.8;
}

Biquad::Biquad(Kind k, double hz, double q, int rate, double gainDb) { set(k, hz, q, rate, gainDb); }

// Leaves z1 and z2 alone, so a running filter can be retuned without losing its state. q must not
// be zero, and gainDb matters only for Peak.
void Biquad::set(Kind k, double hz, double q, int rate, double gainDb) {
  hz = std::clamp(hz, 10.0, rate * 0.45);
  const double w = 2 * kPi * hz / rate, cw = std::cos(w), sw = std::sin(w), alpha = sw / (2 * q);
  double a0 = 1;
  switch (k) {
    case LowPass:
      b0 = (1 - cw) / 2, b1 = 1 - cw, b2 = (1 - cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case HighPass:
      b0 = (1 + cw) / 2, b1 = -(1 + cw), b2 = (1 + cw) / 2, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha;
      break;
    case BandPass: b0 = alpha, b1 = 0, b2 = -alpha, a0 = 1 + alpha, a1 = -2 * cw, a2 = 1 - alpha; break;
    case Peak: {
      // A acts in both numerator and denominator, so the gain at the centre is A squared, hence 40
      // and not 20: 6 dB gives A = 1.41 and a gain of about 2.
      const double A = std::pow(10.0, gainDb / 40);
      b0 = 1 + alpha * A, b1 = -2 * cw, b2 = 1 - alpha * A, a0 = 1 + alpha / A, a1 = -2 * cw, a2 = 1 - alpha / A;
      break;
    }
  }
  b0 /= a0, b1 /= a0, b2 /= a0, a1 /= a0, a2 /= a0;
}

float Biquad::operator()(float x) {
  // transposed direct form II
  const double y = b0 * x + z1;
  // z1 needs the old z2, so these two lines must keep their order.
  z1 = b1 * x - a1 * y + z2;
  z2 = b2 * x - a2 * y;
  return static_cast<float>(y);
}

// The filter comes by value, so the caller's own copy keeps its state.
void filter(Clip& c, Biquad f) {
  for (float& v : c.s) v = f(v);
}

namespace {
class Comb {
 public:
  explicit Comb(size_t n) : buf_(n, 0.0f) {}
  float process(float x, float feedback, float damp) {
    float y = buf_[i_];
    // A one-pole low-pass inside the loop: each trip round the buffer loses more treble, as echoes
    // do in a room.
    store_ = y * (1 - damp) + store_ * damp;
    buf_[i_] = x + store_ * feedback;
    if (++i_ >= buf_.size()) i_ = 0;
    return y;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
  float store_ = 0;
};
class AllPass {
 public:
  explicit AllPass(size_t n) : buf_(n, 0.0f) {}
  float process(float x) {
    float b = buf_[i_];
    float y = -x + b;
    buf_[i_] = x + b * 0.5f;
    if (++i_ >= buf_.size()) i_ = 0;
    return y;
  }

 private:
  std::vector<float> buf_;
  size_t i_ = 0;
};
}  // namespace

// A roomSize of 1 or more would keep the combs from dying away. The delays are sample counts for
// 44100 Hz, scaled by k, and they differ so that the echoes do not fall together.
void reverb(Clip& c, double roomSize, double damping, double wet, double tailSeconds) {
  const double k = c.rate / 44100.0;
  const int combs[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
  const int alls[] = {556, 441, 341, 225};
  std::vector<Comb> cs;
  for (int d : combs) cs.emplace_back(static_cast<size_t>(d * k));
  std::vector<AllPass> as;
  for (int d : alls) as.emplace_back(static_cast<size_t>(d * k));
  c.s.resize(c.s.size() + static_cast<size_t>(tailSeconds * c.rate), 0.0f);
  const float fb = static_cast<float>(roomSize), dmp = static_cast<float>(damping);
  for (float& v : c.s) {
    // A comb's gain for a steady input is 1 / (1 - fb), or 6.25 at 0.84; eight of them make 50,
    // which 0.015 brings down to 0.75.
    float in = v * 0.015f, out = 0;
    for (auto& cb : cs) out += cb.process(in, fb, dmp);
    for (auto& ap : as) out = ap.process(out);
    v = static_cast<float>(v * (1 - wet) + out * wet * 3.0);
  }
}

void normalize(Clip& c, double peak) {
  float m = 0;
  for (float v : c.s) m = std::max(m, std::abs(v));
  // A silent or empty clip stays as it is, which avoids dividing by zero.
  if (m <= 0) return;
  const double g = peak / m;
  for (float& v : c.s) v = static_cast<float>(v * g);
}

void fadeOut(Clip& c, double seconds) {
  const size_t n = std::min(c.s.size(), static_cast<size_t>(seconds * c.rate));
  // Counts back from the end, so the very last sample is multiplied by 0.
  for (size_t i = 0; i < n; ++i) c.s[c.s.size() - 1 - i] *= static_cast<float>(static_cast<double>(i) / n);
}

void fadeIn(Clip& c, double seconds) {
  const size_t n = std::min(c.s.size(), static_cast<size_t>(seconds * c.rate));
  for (size_t i = 0; i < n; ++i) c.s[i] *= static_cast<float>(static_cast<double>(i) / n);
}

void trimSilence(Clip& c, double threshold, double pad) {
  size_t a = 0, b = c.s.size();
  while (a < b && std::abs(c.s[a]) < threshold) ++a;
  while (b > a && std::abs(c.s[b - 1]) < threshold) --b;
  const size_t p = static_cast<size_t>(pad * c.rate);
  // The test keeps the unsigned subtraction from wrapping when the sound starts within the pad. In
  // a wholly quiet clip a and b both reach the end, so at most the last pad seconds remain.
  a = a > p ? a - p : 0;
  b = std::min(c.s.size(), b + p);
  c.s = std::vector<float>(c.s.begin() + a, c.s.begin() + b);
}

void writeOgg(const std::string& path, const Clip& left, const Clip* right, double quality) {
  const int channels = right ? 2 : 1;
  if (right && right->s.size() != left.s.size()) throw std::runtime_error("stereo halves differ in length: " + path);
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, channels, left.rate, static_cast<float>(quality)) != 0) {
    vorbis_info_clear(&vi);
    throw std::runtime_error("the Vorbis encoder refused its settings for " + path);
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "velmora-assetgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // a serial number from the path keeps the files identical from build to build
  ogg_stream_init(&os, static_cast<int>(std::hash<std::string>{}(path.substr(path.rfind('/') + 1)) & 0x7fffffff));
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
  if (!f) throw std::runtime_error("cannot write " + path);
  auto writePage = [&](const ogg_page& og) {
    std::fwrite(og.header, 1, og.header_len, f.get());
    std::fwrite(og.body, 1, og.body_len, f.get());
  };
  ogg_packet header, comm, code;
  vorbis_analysis_headerout(&vd, &vc, &header, &comm, &code);
  // Vorbis wants its three header packets first and in this order. Flushing them afterwards makes
  // the audio start on a fresh page.
  ogg_stream_packetin(&os, &header);
  ogg_stream_packetin(&os, &comm);
  ogg_stream_packetin(&os, &code);
  ogg_page og;
  while (ogg_stream_flush(&os, &og) != 0) writePage(og);

  const size_t n = left.s.size();
  size_t pos = 0;
  bool eos = false;
  while (!eos) {
    const size_t chunk = std::min<size_t>(1024, n - pos);
    if (chunk == 0) {
      // Zero samples tell the encoder that the input is over. It then marks its last packet, whose
      // page sets eos and ends the loop; an empty clip comes here at once.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      for (size_t i = 0; i < chunk; ++i) {
        buf[0][i] = std::clamp(left.s[pos + i], -1.0f, 1.0f);
        if (right) buf[1][i] = std::clamp(right->s[pos + i], -1.0f, 1.0f);
      }
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      pos += chunk;
    }
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      ogg_packet op;
      while (vorbis_bitrate_flushpacket(&vd, &op)) {
        ogg_stream_packetin(&os, &op);
        while (ogg_stream_pageout(&os, &og) != 0) {
          writePage(og);
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  vorbis_info_clear(&vi);
  if (std::ferror(f.get())) throw std::runtime_error("write failed: " + path);
}

}  // namespace velmora::assetgen
