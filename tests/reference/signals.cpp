// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference/signals.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace zeft::reference {
namespace {

// Chains the seed, then a, then b through Mix, so each argument changes the result; the shift
// keeps the top 24 of the 64 bits, giving k / 2^24 for some k from 0 to 2^24 - 1, which stays
// below 1.
constexpr double kTwoPi = 2 * std::numbers::pi;

// A stateless generator: the same (seed, a, b) always gives the same value,
// so any sample can be computed on its own.
std::uint64_t Mix(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Uniform in [0, 1) with 24 bits, so 2u - 1 is exact in a float.
double Uniform(std::uint64_t seed, std::uint64_t a, std::uint64_t b) {
  return static_cast<double>(Mix(Mix(Mix(seed) ^ a) ^ b) >> 40) / 16777216.0;
}

// Rounds to the nearest float and widens back, so the returned double is a value a float holds
// exactly.
double AsFloat(double x) { return static_cast<float>(x); }

// Resizes both channels to frames, lets the callback write each frame's two samples by reference
// in frame order, then rounds both to float precision.
template <typename FrameFn>
StereoBuffer Generate(int frames, FrameFn frame) {
  StereoBuffer b;
  b.left.resize(frames);
  b.right.resize(frames);
  for (int n = 0; n < frames; ++n) {
    frame(n, b.left[n], b.right[n]);
    b.left[n] = AsFloat(b.left[n]);
    b.right[n] = AsFloat(b.right[n]);
  }
  return b;
}

// One plucked note: a fundamental and two decaying overtones.
double Note(double frequency, double age) {
  // Partials at 1, 2 and 3 times the frequency, weighted 1, 0.4 and 0.2, under an envelope with a
  // 0.4 s time constant: at age 0.4 s the envelope is e^-1, about 0.37.
  const double body = std::sin(kTwoPi * frequency * age) + 0.4 * std::sin(kTwoPi * 2 * frequency * age) +
                      0.2 * std::sin(kTwoPi * 3 * frequency * age);
  return body * std::exp(-age / 0.4);
}

void MusicFrame(int n, double sampleRate, double& left, double& right) {
  // Notes start every 0.3125 s, so eight notes (k 0 to 7) start before 2.5 s; the last 1.5 s of
  // each 4 s cycle returns silence, and bursts start at 0, 0.75, 1.5 and 2.25 s.
  constexpr double kCycle = 4.0, kPlayed = 2.5, kNoteSpacing = 0.3125;
  constexpr double kBurstSpacing = 0.75, kBurstLength = 0.05;
  constexpr double kScale[] = {110.0, 164.81, 220.0, 277.18, 329.63, 440.0, 659.26, 880.0};
  const double t = n / sampleRate;
  // The cycle number seeds the note choices; e.g. t = 9.1 s gives cycle 2 and inCycle 1.1 s.
  const auto cycle = static_cast<std::uint64_t>(std::floor(t / kCycle));
  const double inCycle = t - static_cast<double>(cycle) * kCycle;
  left = right = 0;
  if (inCycle >= kPlayed) return;
  // For inCycle 1.1 s, newest is 3, and the loop sums notes 3, 2 and 1; older notes are left out.
  const int newest = static_cast<int>(inCycle / kNoteSpacing);
  for (int k = newest; k >= 0 && k > newest - 3; --k) {
    // Uniform is below 1, so the index stays in 0..7.
    const double pitch = kScale[static_cast<int>(Uniform(1, cycle, k) * 8)];
    // Level lies in [0.2, 0.6); pan splits the note linearly between the channels.
    const double level = 0.2 + 0.4 * Uniform(2, cycle, k);
    const double pan = Uniform(3, cycle, k);
    const double note = level * Note(pitch, inCycle - k * kNoteSpacing);
    left += note * (1 - pan);
    right += note * pan;
  }
  // Seed 4 and frame number n give fresh noise on every frame of the 0.05 s burst, with a
  // different draw per channel.
  if (std::fmod(inCycle, kBurstSpacing) < kBurstLength) {
    left += 0.3 * (2 * Uniform(4, n, 0) - 1);
    right += 0.3 * (2 * Uniform(4, n, 1) - 1);
  }
}

}  // namespace

StereoBuffer MusicMix(int frames, double sampleRate) {
  return Generate(frames, [sampleRate](int n, double& l, double& r) { MusicFrame(n, sampleRate, l, r); });
}

StereoBuffer SineSweep(int frames, double sampleRate) {
  const double duration = frames / sampleRate, span = std::log(20000.0 / 20.0);
  return Generate(frames, [=](int n, double& l, double& r) {
    const double t = n / sampleRate;
    // Phase is the integral of 20 * e^(span * t / duration) Hz, which is 20 Hz at t = 0 and 20 kHz
    // at t = duration; halfway it is 20 * sqrt(1000), about 632 Hz.
    const double phase = kTwoPi * 20.0 * duration / span * (std::exp(t / duration * span) - 1);
    l = 0.5 * std::sin(phase);
    // The right channel is quieter and leads by 1 radian, so the channels differ.
    r = 0.35 * std::sin(phase + 1.0);
  });
}

StereoBuffer FullScaleNoise(int frames, double) {
  return Generate(frames, [](int n, double& l, double& r) {
    l = 2 * Uniform(5, n, 0) - 1;
    r = 2 * Uniform(5, n, 1) - 1;
  });
}

StereoBuffer ImpulseTrain(int frames, double sampleRate) {
  const int spacing = static_cast<int>(std::lround(sampleRate * 0.1));
  return Generate(frames, [spacing](int n, double& l, double& r) {
    l = r = 0;
    if (spacing <= 0 || n % spacing != 0) return;
    // j counts impulses: even j goes left, odd j right, and the sign flips every two, so the
    // sequence is left +1, right +1, left -1, right -1, then repeats.
    const int j = n / spacing;
    (j % 2 == 0 ? l : r) = (j / 2) % 2 == 0 ? 1.0 : -1.0;
  });
}

StereoBuffer SilenceThenOnset(int frames, double sampleRate) {
  return Generate(frames, [sampleRate](int n, double& l, double& r) {
    // t is negative for the first second, which gives exact zeros.
    const double t = n / sampleRate - 1.0;
    l = t < 0 ? 0 : 0.9 * std::sin(kTwoPi * 1000 * t);
    r = t < 0 ? 0 : 0.9 * std::sin(kTwoPi * 1000 * t + 0.5);
  });
}

StereoBuffer NonFiniteMix(int frames, double sampleRate) {
  StereoBuffer b = MusicMix(frames, sampleRate);
  // These values are written after Generate and are not rounded; a later line overwrites an
  // earlier one where both match a frame.
  for (int n = 0; n < frames; ++n) {
    if (n % 997 == 500) b.left[n] = std::numeric_limits<double>::quiet_NaN();
    if (n % 1499 == 700) b.right[n] = std::numeric_limits<double>::infinity();
    if (n % 2003 == 900) b.left[n] = b.right[n] = -std::numeric_limits<double>::infinity();
  }
  return b;
}

const std::vector<NamedSignal>& AllSignals() {
  // Built once on first call; the returned reference stays valid after each later call.
  static const std::vector<NamedSignal> signals{
      {"MusicMix", MusicMix},       {"SineSweep", SineSweep},
      {"FullScaleNoise", FullScaleNoise}, {"ImpulseTrain", ImpulseTrain},
      {"SilenceThenOnset", SilenceThenOnset}, {"NonFiniteMix", NonFiniteMix},
  };
  return signals;
}

}  // namespace zeft::reference
