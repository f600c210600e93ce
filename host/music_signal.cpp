// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/music_signal.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace host {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kBeat = 0.5;  // seconds, 120 bpm
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 10;
// Used as a marker: AddDrums skips drums at or below it, and AddBassAndPad and AddLead add a part
// only when its level is above it.
constexpr double kSilent = -300.0;            // dB of a part that does not play
constexpr double kPeak = 0.8912509381337456;  // -1 dBFS

enum class Voice { Kick, Snare, Hat, Bass, Pad, Lead };

struct Note {
  Voice voice;
  double start;   // seconds
  double length;  // seconds held; each voice adds its own release
  double hertz;
  double gainDb;
  double pan;  // -1 left .. 1 right
};

// Level of each part in one section, in dB.
struct Section {
  double drums, bass, pad, lead;
};

// The intro holds only the pad, the verses sit around -25 dB, and the choruses lift every part by
// roughly 20 dB and add the lead; the ending is a chorus without the lead.
constexpr Section kIntro{kSilent, kSilent, -30, kSilent};
constexpr Section kVerse{-25, -23, -27, kSilent};
constexpr Section kChorus{-2, -6, -12, -8};
constexpr Section kEnding{-2, -6, -12, kSilent};
constexpr Section kArrangement[kBars] = {kIntro, kVerse, kVerse,  kChorus, kChorus,
                                         kVerse, kVerse, kChorus, kChorus, kEnding};

// A minor, F, C, G: the root of each bar's chord and whether its third is minor.
constexpr double kRoots[4] = {55.0, 43.653528929125486, 65.40639132514966, 48.999429497718666};
// AddBassAndPad gives a minor chord a third of 3 semitones and every other chord 4, so only the
// first bar of each four is minor.
constexpr bool kMinor[4] = {true, false, false, false};
// The lead's tune over two bars, in semitones above A3, one note a beat.
constexpr int kTune[8] = {12, 15, 19, 17, 15, 12, 10, 12};

double Semitones(double hertz, int semitones) { return hertz * std::pow(2.0, semitones / 12.0); }

// Deterministic white noise in [-1, 1).
class Noise {
 public:
  // The low bit is forced on so the state is never zero, a state this shift-and-xor update would
  // never leave.
  explicit Noise(std::uint32_t seed) : state_(seed | 1u) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    // The 32-bit state divided by 2^31 lies in [0, 2); subtracting 1 moves it to [-1, 1).
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }
  // White noise with its low end removed: the first difference.
  double Bright() {
    const double now = Next();
    // Halving keeps the difference of two values in [-1, 1) within (-1, 1].
    const double bright = 0.5 * (now - previous_);
    previous_ = now;
    return bright;
  }

 private:
  std::uint32_t state_;
  double previous_ = 0.0;
};

// Seconds of tail after a note's length; Render keeps exactly length plus release of each note.
double Release(Voice voice) {
  switch (voice) {
    case Voice::Kick:
      return 0.6;
    case Voice::Snare:
      return 0.4;
    case Voice::Hat:
      return 0.15;
    case Voice::Bass:
      return 0.03;
    case Voice::Pad:
      return 0.8;
    case Voice::Lead:
      return 0.1;
  }
  return 0.0;
}

// Attack, hold and an exponential release after the note's length.
double Envelope(double t, double length, double attack, double release) {
  // A linear rise over `attack`; a note released before its attack ends releases from the level it
  // reached.
  const double rise = std::min(1.0, t / attack);
  // The release's time constant is a fifth of the release, so at its end the level is e^-5, about
  // 0.7 % (-43 dB), where Render stops.
  return t < length ? rise : rise * std::exp(-(t - length) / (release / 5));
}

// A band-limited ramp-like tone: harmonics falling as 1 / k^slope.
double Harmonics(double phase, int count, double slope) {
  double sum = 0.0;
  // With slope 1 the harmonics fall as a sawtooth's do; with slope 2 they fall faster and the tone
  // is softer.
  for (int k = 1; k <= count; ++k) sum += std::sin(k * phase) / std::pow(k, slope);
  return sum;
}

double Sample(const Note& note, double t, Noise& noise) {
  const double phase = 2 * kPi * note.hertz * t;
  switch (note.voice) {
    case Voice::Kick: {
      // The phase is the integral of a frequency of 45 + 80·e^(-t/0.035) Hz, so each kick starts
      // at 125 Hz and settles at 45 Hz within about a tenth of a second.
      const double sweep = 2 * kPi * (45.0 * t + 80.0 * 0.035 * (1 - std::exp(-t / 0.035)));
      return std::sin(sweep) * std::exp(-t / 0.3);
    }
    case Voice::Snare:
      // A 190 Hz tone that dies within tens of milliseconds, under brighter noise that lasts twice
      // as long.
      return 0.6 * std::sin(2 * kPi * 190.0 * t) * std::exp(-t / 0.06) +
             1.4 * noise.Bright() * std::exp(-t / 0.12);
    case Voice::Hat:
      return noise.Bright() * std::exp(-t / 0.025);
    case Voice::Bass:
      return 0.5 * Harmonics(phase, 6, 1.0) * (0.4 + 0.6 * std::exp(-t / 0.4)) *
             Envelope(t, note.length, 0.005, Release(note.voice));
    case Voice::Pad:
      // Two copies 0.3 % above and below the pitch beat slowly against each other; halving keeps
      // their sum near one copy's level.
      return 0.5 * (Harmonics(phase * 1.003, 6, 2.0) + Harmonics(phase * 0.997, 6, 2.0)) *
             Envelope(t, note.length, 0.25, Release(note.voice));
    case Voice::Lead: {
      // The phase swings by ±0.2 radians at 5.5 Hz, bending the pitch a little up and down.
      const double vibrato = phase + 0.2 * std::sin(2 * kPi * 5.5 * t);
      return (std::sin(vibrato) + 0.35 * std::sin(2 * vibrato) + 0.15 * std::sin(3 * vibrato)) *
             Envelope(t, note.length, 0.02, Release(note.voice));
    }
  }
  return 0.0;
}

void AddDrums(std::vector<Note>& notes, double bar, double db, bool loud) {
  if (db <= kSilent) return;
  for (int beat = 0; beat < 4; ++beat) {
    const double at = bar + beat * kBeat;
    // Kicks fall on beats 0 and 2; snares on beat 1 only in loud sections and on beat 3 always; a
    // hat on every eighth, the second of each pair 4 dB softer.
    if (beat % 2 == 0) notes.push_back({Voice::Kick, at, 0.0, 0.0, db, 0.0});
    if (beat % 2 == 1 && (loud || beat == 3)) {
      notes.push_back({Voice::Snare, at, 0.0, 0.0, db - (loud ? 3 : 6), 0.1});
    }
    for (int half = 0; half < 2; ++half) {
      notes.push_back({Voice::Hat, at + half * kBeat / 2, 0.0, 0.0, db - 12 - 4 * half, 0.4});
    }
  }
  // A loud bar adds a kick halfway through beat 2, 1.25 s into the bar.
  if (loud) notes.push_back({Voice::Kick, bar + 2.5 * kBeat, 0.0, 0.0, db - 2, 0.0});
}

void AddBassAndPad(std::vector<Note>& notes, int bar, const Section& section) {
  const double start = bar * kBar;
  const double root = kRoots[bar % 4];
  for (int eighth = 0; section.bass > kSilent && eighth < 8; ++eighth) {
    // Off-beat eighths are 4 dB down. Each bass note lasts 0.2 s plus a 0.03 s release, so it ends
    // before the next eighth at 0.25 s.
    const double accent = eighth % 2 == 0 ? 0.0 : -4.0;
    notes.push_back(
        {Voice::Bass, start + eighth * kBeat / 2, 0.2, root, section.bass + accent, 0.0});
  }
  const int chord[3] = {0, kMinor[bar % 4] ? 3 : 4, 7};
  const double pans[3] = {-0.6, 0.0, 0.6};
  const double held = bar == kBars - 1 ? kBeat : kBar;  // the ending stops after a beat
  for (int voice = 0; section.pad > kSilent && voice < 3; ++voice) {
    // The pad plays two octaves above the bass root: in bar 0, 55 × 4 = 220 Hz, with the minor
    // third at about 261.6 Hz and the fifth at about 329.6 Hz, spread left, centre and right.
    notes.push_back(
        {Voice::Pad, start, held, Semitones(root * 4, chord[voice]), section.pad, pans[voice]});
  }
}

void AddLead(std::vector<Note>& notes, int bar, double db) {
  for (int beat = 0; db > kSilent && beat < 4; ++beat) {
    // Even bars play the tune's first four notes and odd bars its last four. The 12 subtracted
    // means a tune value of 12 sounds at 220 Hz and 19 at about 329.6 Hz.
    const int step = (bar % 2) * 4 + beat;
    notes.push_back({Voice::Lead, bar * kBar + beat * kBeat, kBeat * 0.9,
                     Semitones(220.0, kTune[step] - 12), db, -0.3});
  }
}

// Loud snare hits closing the second verse: sudden transients out of a
// quiet passage.
void AddFill(std::vector<Note>& notes) {
  // 6 bars × 2 s + 3 × 0.5 s = 13.5 s: the last beat of the seventh bar, a verse. The four hits
  // are 0.125 s apart and rise from -4 to -1 dB.
  const double at = 6 * kBar + 3 * kBeat;
  for (int hit = 0; hit < 4; ++hit) {
    notes.push_back({Voice::Snare, at + hit * kBeat / 4, 0.0, 0.0, -4.0 + hit, 0.0});
  }
}

std::vector<Note> Score() {
  std::vector<Note> notes;
  for (int bar = 0; bar < kBars; ++bar) {
    const Section& section = kArrangement[bar];
    const bool loud = section.drums > -10;
    // The last bar gets no drum pattern; the two hits pushed after the loop strike its downbeat at
    // 18 s instead, at the ending's drum level.
    if (bar < kBars - 1) AddDrums(notes, bar * kBar, section.drums, loud);
    AddBassAndPad(notes, bar, section);
    AddLead(notes, bar, section.lead);
  }
  notes.push_back({Voice::Kick, (kBars - 1) * kBar, 0.0, 0.0, kEnding.drums, 0.0});
  notes.push_back({Voice::Snare, (kBars - 1) * kBar, 0.0, 0.0, kEnding.drums, 0.0});
  AddFill(notes);
  return notes;
}

void Render(const Note& note, std::uint32_t seed, StereoSignal& signal) {
  const double rate = signal.sampleRate;
  // The first sample is truncated to a whole frame. A kick, with length 0 and release 0.6 s,
  // covers 28 800 samples at 48 kHz.
  const auto first = static_cast<std::size_t>(note.start * rate);
  const auto count = static_cast<std::size_t>((note.length + Release(note.voice)) * rate);
  const double gain = std::pow(10.0, note.gainDb / 20);
  // Pan -1 gives angle 0, all left; pan 0 gives π/4, 0.707 × gain on each side. Because cos² +
  // sin² = 1, the total power is the same at every pan.
  const double angle = (note.pan + 1) * kPi / 4;  // equal-power panning
  const double left = gain * std::cos(angle), right = gain * std::sin(angle);
  Noise noise(seed);
  // Samples past the end of the signal are dropped, so tails reaching beyond 20 s are cut off.
  for (std::size_t i = 0; i < count && first + i < signal.left.size(); ++i) {
    const double value = Sample(note, static_cast<double>(i) / rate, noise);
    signal.left[first + i] += left * value;
    signal.right[first + i] += right * value;
  }
}

void Normalise(StereoSignal& signal) {
  double peak = 0.0;
  for (const auto* channel : {&signal.left, &signal.right}) {
    for (const double x : *channel) peak = std::max(peak, std::abs(x));
  }
  // A silent signal is left as it is rather than divided by zero; otherwise both channels are
  // scaled by the same factor, so the largest absolute sample becomes kPeak.
  if (peak == 0.0) return;
  for (auto* channel : {&signal.left, &signal.right}) {
    for (double& x : *channel) x *= kPeak / peak;
  }
}

}  // namespace

StereoSignal GenerateMusic(int sampleRate) {
  StereoSignal signal;
  signal.sampleRate = sampleRate;
  // 10 bars of 2 s make 20 s: 960 000 frames at 48 kHz.
  const auto frames = static_cast<std::size_t>(kBars * kBar * sampleRate);
  signal.left.assign(frames, 0.0);
  signal.right.assign(frames, 0.0);
  // Seeds follow the order of Score(), so each note gets its own noise while repeated calls give
  // identical samples; reordering the score changes the noise.
  std::uint32_t seed = 1;
  for (const Note& note : Score()) Render(note, seed++, signal);
  Normalise(signal);
  return signal;
}

}  // namespace host
