// The table's and the panels' sound effects, synthesised: clicks, card snaps, chip clacks,
// chimes, fanfares, a crowd.
#include "output.hpp"
#include "synth.hpp"

#include <filesystem>
#include <string>

namespace velmora::assetgen {

namespace {

// A struck bell or chime: a few inharmonic partials decaying at their own rates.
Clip bell(double hz, double dur, double bright = 1.0) {
  // `dur` sets the decay; the clip runs until the ring has died away completely
  const double len = dur * 4.5;
  // The length is 7.5 times the slowest partial's time constant whatever dur is: with dur 0.9 the
  // clip lasts 4.05 s and the fundamental's constant is 0.54 s. Raise the first entry of taus and
  // 4.5 has to grow with it, or the ring is cut short.
  Clip c(len);
  const double ratios[] = {1.0, 2.0, 2.76, 4.07, 5.4};
  // Only the upper three partials scale with bright; the fundamental and the octave keep their
  // level, so a brighter bell changes tone more than loudness.
  const double amps[] = {1.0, 0.5, 0.35 * bright, 0.2 * bright, 0.1 * bright};
  const double taus[] = {0.6, 0.35, 0.22, 0.15, 0.09};
  c.add(0, len, [&](double t) {
    double v = 0;
    for (int k = 0; k < 5; ++k) v += amps[k] * sine(hz * ratios[k] * t) * expDecay(t, taus[k] * dur);
    // The 2 ms ramp starts the strike from zero, as a sudden edge would be heard as a click. At
    // bright 1 the amplitudes add up to 2.15, so the factor 0.3 holds the sum to about 0.65.
    return v * std::min(1.0, t / 0.002) * 0.3;
  });
  return c;
}

// A brass-like chord tone: a softened saw through a low-pass that opens with the attack.
Clip brass(double hz, double dur, double vel = 1.0) {
  Clip c(dur);
  Biquad lp(Biquad::LowPass, hz * 3, 0.9);
  double ph = 0, ph2 = 0;
  const size_t n = c.size();
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / kRate;
    // Retuned every 64 samples to save work. The pass at i = 0 replaces the constructor's setting
    // before any sound goes through. The opening factor climbs from 0.3 to 1 in 21 ms, after which
    // the cutoff sinks towards twice the note's frequency.
    if (i % 64 == 0) lp.set(Biquad::LowPass, hz * (2 + 5 * expDecay(t, 0.15)) * std::min(1.0, t / 0.03 + 0.3), 1.1);
    double vib = 1 + 0.004 * std::sin(2 * kPi * 5.5 * t) * std::min(1.0, t / 0.3);
    // Phase is summed step by step because the vibrato keeps changing the frequency; multiplying
    // the current frequency by t would make the swing grow with time. The second saw runs 0.4%
    // sharp, so a 440 Hz note beats about 1.8 times a second.
    ph += hz * vib / kRate;
    ph2 += hz * 1.004 * vib / kRate;
    double v = (saw(ph, hz) + saw(ph2, hz)) * 0.5;
    c.s[i] = lp(static_cast<float>(v * vel * 0.3 * ahr(t, 0.02, dur, 0.12)));
  }
  return c;
}

// A short percussive click of filtered noise.
Clip noiseHit(double dur, double hz, double q, double tau, uint64_t seed, Biquad::Kind kind = Biquad::BandPass) {
  // A card hit asking for 0.12 s with tau 0.03 gets 0.21 s; one asking for 0.03 s with tau 0.004
  // keeps its 0.03 s.
  Clip c(std::max(dur, tau * 7));  // never cut a hit before it has decayed
  Noise nz(seed);
  Biquad f(kind, hz, q);
  for (size_t i = 0; i < c.size(); ++i) {
    double t = static_cast<double>(i) / kRate;
    // The envelope shapes the noise before the filter, so a narrow band can still ring a little
    // after the burst has faded.
    c.s[i] = f(static_cast<float>(nz() * attackDecay(t, 0.001, tau)));
  }
  return c;
}

// Two ceramic chips touching: inharmonic partials with a very fast decay and a noise tick.
Clip chipClack(double pitch, uint64_t seed) {
  Clip c(0.12);
  const double partials[] = {2900, 4650, 6300, 8100};
  c.add(0, 0.12, [&](double t) {
    double v = 0;
    // Higher partials are both weaker and shorter: the fourth has 0.4 of the first one's level and
    // a time constant of about 8 ms against 18 ms.
    for (int k = 0; k < 4; ++k) v += sine(partials[k] * pitch * t) * expDecay(t, 0.018 / (1 + k * 0.4)) / (1 + k * 0.5);
    return v * 0.35;
  });
  c.mix(noiseHit(0.03, 5000 * pitch, 1.2, 0.004, seed), 0, 0.8);
  return c;
}

Clip shuffle(double dur, uint64_t seed) {
  // a riffle: many quick card flicks, faster and louder in the middle
  Clip c(dur + 0.1);
  Rng rng(seed);
  const int n = 46;
  for (int i = 0; i < n; ++i) {
    double u = static_cast<double>(i) / n;
    // Each flick moves by at most 0.4 of its slot, so neighbours never swap places. For dur 0.55 a
    // slot is about 12 ms and the shift stays under 5 ms.
    double t = dur * (u + rng.range(-0.4, 0.4) / n);
    double amp = 0.4 + 0.6 * std::sin(kPi * u);
    // The first flick may be shifted before zero, hence the clamp on its start.
    c.mix(noiseHit(0.03, rng.range(2500, 4500), 1.4, 0.006, seed + i), std::max(0.0, t), amp);
  }
  return c;
}

Clip whoosh(double dur, double f0, double f1, uint64_t seed) {
  Clip c(dur);
  Noise nz(seed);
  Biquad f(Biquad::BandPass, f0, 0.9);
  for (size_t i = 0; i < c.size(); ++i) {
    double t = static_cast<double>(i) / kRate, u = t / dur;
    // The band moves by equal ratios, not equal steps in hertz, so the sweep sounds even: from
    // 1500 to 4000 Hz it passes about 2450 Hz halfway. Both frequencies must be above zero.
    if (i % 64 == 0) f.set(Biquad::BandPass, f0 * std::pow(f1 / f0, u), 0.9);
    c.s[i] = f(static_cast<float>(nz() * std::sin(kPi * u) * 0.6));
  }
  return c;
}

Clip makeButtonClick() {
  Clip c(0.09);
  c.add(0, 0.09,
        [](double t) { return (0.7 * sine(1750 * t) + 0.25 * sine(3500 * t)) * attackDecay(t, 0.0015, 0.014); });
  c.mix(noiseHit(0.02, 6000, 1, 0.003, 1), 0, 0.3);
  return c;
}

Clip makeButtonCancel() {
  Clip c(0.16);
  double ph = 0;
  // This function carries ph from call to call, so it relies on being called once per sample in
  // time order. The pitch drops from 900 Hz to 540 Hz at 0.12 s and goes on falling to the end.
  c.add(0, 0.16, [&](double t) {
    double hz = 900 * std::pow(0.6, t / 0.12);
    ph += hz / kRate;
    return 0.7 * sine(ph) * attackDecay(t, 0.002, 0.04);
  });
  return c;
}

Clip makeCardPush() {
  Clip c(0.2);
  c.mix(whoosh(0.05, 1500, 4000, 3), 0, 0.35);
  // The slap starts 10 ms before the whoosh ends, so the two join without a gap; the low 160 Hz
  // thump lands with it.
  c.mix(noiseHit(0.12, 2600, 0.8, 0.03, 4), 0.04, 1.0);
  c.add(0.04, 0.1, [](double t) { return 0.5 * sine(160 * t) * attackDecay(t, 0.002, 0.025); });
  return c;
}

Clip makeDiscard() {
  Clip c(0.3);
  c.mix(whoosh(0.18, 900, 5500, 5), 0, 0.9);
  c.mix(noiseHit(0.08, 3200, 1.0, 0.015, 6), 0.17, 0.8);
  return c;
}

Clip makeCoin1() {
  Clip c(0.3);
  c.mix(chipClack(1.0, 7), 0);
  c.mix(chipClack(1.06, 8), 0.07, 0.55);
  return c;
}

Clip makeCoin2() {
  Clip c(0.8);
  Rng rng(9);
  for (int i = 0; i < 9; ++i) {
    // Chips are 55 ms apart and shift by up to 15 ms, so two are at least 25 ms apart and the
    // first cannot start before 0.015 s. Loudness falls to 0.44 by the ninth.
    double t = 0.03 + i * 0.055 + rng.range(-0.015, 0.015);
    c.mix(chipClack(rng.range(0.9, 1.12), 10 + i), t, 1.0 - i * 0.07);
  }
  return c;
}

Clip makeRoomEnter() {
  Clip c(1.2);
  c.mix(whoosh(0.4, 400, 2500, 11), 0, 0.4);
  const double notes[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) c.mix(bell(midiHz(notes[i]), 0.9), 0.08 + i * 0.08, 0.8);
  // Reverb comes after all layers are mixed, so whoosh and bells share one room.
  reverb(c, 0.8, 0.3, 0.25, 0.6);
  return c;
}

Clip makeRoomExit() {
  Clip c(1.0);
  c.mix(whoosh(0.45, 3000, 350, 12), 0, 0.45);
  // The two bells step down from note 79 to 72 under a falling sweep, the reverse of the rising
  // figure in makeRoomEnter.
  c.mix(bell(midiHz(79), 0.8), 0.05, 0.7);
  c.mix(bell(midiHz(72), 0.9), 0.18, 0.8);
  reverb(c, 0.8, 0.3, 0.25, 0.6);
  return c;
}

Clip makeGameStart() {
  Clip c(1.8);
  c.mix(shuffle(0.55, 13), 0, 0.9);
  const double chord[] = {60, 64, 67, 72};
  // The chord waits until 0.62 s, after the last flick of the 0.55 s shuffle has started. Four
  // tones sound together, hence the halved level.
  for (double n : chord) c.mix(brass(midiHz(n), 0.9), 0.62, 0.5);
  c.mix(bell(midiHz(84), 1.0), 0.62, 0.5);
  reverb(c, 0.82, 0.35, 0.22, 0.7);
  return c;
}

Clip makeMyTurn() {
  Clip c(0.8);
  c.mix(bell(midiHz(88), 0.6), 0, 0.9);
  c.mix(bell(midiHz(93), 0.7), 0.12, 0.9);
  reverb(c, 0.75, 0.3, 0.2, 0.4);
  return c;
}

Clip makeShowdown() {
  Clip c(2.0);
  // a timpani boom, a brass stab and a cymbal
  c.add(0, 2.4, [](double t) {
    // The drum's pitch starts at 112 Hz and quickly comes to rest at 70 Hz, like a skin struck
    // hard.
    double hz = 70 * (1 + 0.6 * expDecay(t, 0.05));
    return 0.9 * std::sin(2 * kPi * hz * t) * attackDecay(t, 0.003, 0.35);
  });
  c.mix(noiseHit(0.4, 180, 0.7, 0.08, 14, Biquad::LowPass), 0, 0.8);
  const double chord[] = {50, 57, 62, 65, 69};
  for (double n : chord) c.mix(brass(midiHz(n), 0.7), 0.01, 0.45);
  c.mix(noiseHit(1.4, 7000, 0.5, 0.45, 15, Biquad::HighPass), 0.01, 0.35);
  reverb(c, 0.86, 0.3, 0.28, 0.9);
  return c;
}

Clip makeWin() {
  Clip c(2.6);
  const double arp[] = {72, 76, 79, 84};
  for (int i = 0; i < 4; ++i) c.mix(brass(midiHz(arp[i]), 0.18), i * 0.11, 0.7);
  const double chord[] = {60, 67, 72, 76, 79, 84};
  // The chord enters at 0.44 s, one more arpeggio step after the last short note, which is still
  // sounding. With six voices each gets a lower gain than the arpeggio's 0.7.
  for (double n : chord) c.mix(brass(midiHz(n), 1.2), 0.44, 0.38);
  Rng rng(16);
  for (int i = 0; i < 10; ++i) c.mix(bell(midiHz(96 + rng.range(-5, 5)), 0.4, 1.5), 0.5 + i * 0.08, 0.3);
  for (int i = 0; i < 12; ++i) c.mix(chipClack(rng.range(1.1, 1.5), 30 + i), 0.55 + rng.range(0, 0.9), 0.35);
  reverb(c, 0.84, 0.3, 0.25, 0.8);
  return c;
}

Clip makeLost() {
  Clip c(2.0);
  const double notes[] = {67, 66, 65, 64};
  const double lens[] = {0.3, 0.3, 0.3, 0.9};
  double at = 0;
  for (int i = 0; i < 4; ++i) {
    Clip n = brass(midiHz(notes[i]) * 0.5, lens[i], 0.9);
    if (i == 3) {
      // the last note sags and wobbles
      for (size_t k = 0; k < n.size(); ++k) {
        double t = static_cast<double>(k) / kRate;
        // The gain swings between 0.5 and 1.0 six times a second; the pitch is untouched.
        n.s[k] *= static_cast<float>(0.75 + 0.25 * std::sin(2 * kPi * 6 * t));
      }
    }
    c.mix(n, at, 0.9);
    // A 40 ms rest separates the notes, which start at 0, 0.34, 0.68 and 1.02 s.
    at += lens[i] + 0.04;
  }
  reverb(c, 0.8, 0.4, 0.2, 0.6);
  return c;
}

Clip makeCheers() {
  const double dur = 2.6;
  Clip c(dur);
  Rng rng(17);
  // applause: many claps of filtered noise, thickest in the middle
  for (int i = 0; i < 150; ++i) {
    // Starts stop 0.3 s before the end, which leaves room for a clap's full 0.07 s.
    double t = rng.range(0, dur - 0.3);
    double u = t / dur;
    double amp = std::sin(kPi * std::min(1.0, u * 1.3)) * rng.range(0.3, 1.0);
    c.mix(noiseHit(0.05, rng.range(900, 2600), 1.3, 0.01, 100 + i), t, amp * 0.5);
  }
  // the crowd's roar: noise through vowel formants, swelling and fading
  Noise nz(18);
  Biquad f1(Biquad::BandPass, 700, 3), f2(Biquad::BandPass, 1150, 4), f3(Biquad::BandPass, 2600, 5);
  for (size_t i = 0; i < c.size(); ++i) {
    double t = static_cast<double>(i) / kRate, u = t / dur;
    float x = static_cast<float>(nz());
    double env = std::sin(kPi * std::min(1.0, u * 1.2)) * (0.8 + 0.2 * std::sin(2 * kPi * 3.1 * t));
    // Added to the samples, since plain assignment would wipe out the claps already there. All
    // three filters get the same noise value, so they act as formants of one voice.
    c.s[i] += static_cast<float>((f1(x) + 0.7 * f2(x) + 0.3 * f3(x)) * env * 0.9);
  }
  // a couple of whistles
  for (int w = 0; w < 2; ++w) {
    double start = 0.3 + w * 0.9;
    double ph = 0;
    c.add(start, 0.5, [&](double t) {
      double hz = 2200 + 900 * std::sin(kPi * t / 0.5);
      ph += hz / kRate;
      return 0.12 * sine(ph) * std::sin(kPi * t / 0.5);
    });
  }
  reverb(c, 0.85, 0.4, 0.3, 0.6);
  // The fade follows the reverb so that the echo dies away with the crowd.
  fadeOut(c, 0.6);
  return c;
}

Clip makeJokboMade() {
  Clip c(1.3);
  const double notes[] = {72, 74, 76, 79, 81, 84, 86, 88};
  for (int i = 0; i < 8; ++i) c.mix(bell(midiHz(notes[i]), 0.7, 1.3), i * 0.05, 0.55);
  c.mix(noiseHit(0.8, 9000, 0.6, 0.3, 19, Biquad::HighPass), 0.05, 0.15);
  reverb(c, 0.85, 0.25, 0.3, 0.7);
  return c;
}

Clip makeJackpot() {
  Clip c(2.6);
  // the slot machine's bell, rung fast
  for (int i = 0; i < 14; ++i) c.mix(bell(midiHz(i % 2 ? 91 : 88), 0.25, 1.4), i * 0.07, 0.55);
  Rng rng(20);
  // a shower of coins
  for (int i = 0; i < 40; ++i) c.mix(chipClack(rng.range(1.2, 1.7), 200 + i), 0.2 + rng.range(0, 1.6), 0.3);
  const double chord[] = {60, 64, 67, 72, 76};
  for (double n : chord) c.mix(brass(midiHz(n), 1.0), 1.0, 0.35);
  reverb(c, 0.84, 0.3, 0.25, 0.8);
  return c;
}

Clip makeCount() {
  Clip c(0.07);
  c.add(0, 0.07, [](double t) { return (0.6 * sine(1250 * t) + 0.3 * sine(2600 * t)) * attackDecay(t, 0.001, 0.012); });
  return c;
}

Clip makeBankruptcy() {
  Clip c(2.2);
  // a long fall down the scale
  double ph = 0, ph2 = 0;
  c.add(0, 1.4, [&](double t) {
    double hz = 660 * std::pow(0.25, t / 1.4);
    ph += hz / kRate;
    ph2 += hz * 1.01 / kRate;
    return 0.35 * (saw(ph, hz) + saw(ph2, hz)) * ahr(t, 0.02, 1.4, 0.3);
  });
  Biquad lp(Biquad::LowPass, 2000, 0.7);
  // Filtering happens before the thud is added: only the falling saws are dulled, while the thud
  // and its noise keep their full sound.
  filter(c, lp);
  // and a heavy thud at the bottom
  c.add(1.35, 0.8, [](double t) { return 0.9 * sine(55 * t) * attackDecay(t, 0.004, 0.2); });
  c.mix(noiseHit(0.3, 150, 0.7, 0.06, 21, Biquad::LowPass), 1.35, 0.7);
  reverb(c, 0.82, 0.4, 0.2, 0.6);
  return c;
}

}  // namespace

// The greeting chime under the lobby's welcome voice (the voice is mixed in by the voice job).
Clip lobbyChime() {
  // Returned as mixed, without the trimming and levelling makeEffects applies to its own table.
  Clip c(1.4);
  const double notes[] = {76, 79, 83, 88};
  for (int i = 0; i < 4; ++i) c.mix(bell(midiHz(notes[i]), 1.0, 1.2), i * 0.1, 0.6);
  reverb(c, 0.85, 0.3, 0.3, 0.6);
  return c;
}

// Each table entry is synthesised, finished, written under the output root and then registered by
// its relative path. A new effect needs a function without arguments and one line in the table;
// the name becomes the file name.
void makeEffects(Output& out) {
  std::filesystem::create_directories(out.root() + "/Audio");
  struct Fx {
    const char* name;
    Clip (*make)();
  };
  const Fx all[] = {
      {"button_click", makeButtonClick},
      {"button_cancel", makeButtonCancel},
      {"card_push", makeCardPush},
      {"discard", makeDiscard},
      {"coin_1", makeCoin1},
      {"coin_2", makeCoin2},
      {"room_enter", makeRoomEnter},
      {"room_exit", makeRoomExit},
      {"game_start", makeGameStart},
      {"my_turn", makeMyTurn},
      {"showdown", makeShowdown},
      {"win", makeWin},
      {"lost", makeLost},
      {"cheers", makeCheers},
      {"jokbo_made", makeJokboMade},
      {"jekpot_open", makeJackpot},
      {"count_up_down1", makeCount},
      {"bankruptcy", makeBankruptcy},
  };
  for (const Fx& fx : all) {
    Clip c = fx.make();
    // The order matters: silence goes first, then the peak is set on what remains, and the short
    // fade comes last to smooth the edge the trim may leave.
    trimSilence(c, 0.0005, 0.01);
    normalize(c, 0.85);
    fadeOut(c, 0.01);
    const std::string rel = std::string("Audio/") + fx.name + ".ogg";
    writeOgg(out.root() + "/" + rel, c, nullptr, 0.35);
    out.file(rel);
  }
}

}  // namespace velmora::assetgen
