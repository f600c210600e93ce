// SPDX-License-Identifier: GPL-3.0-or-later
#include "test_signal.h"

#include <cstdint>

namespace {

constexpr int kSection = 11025;  // a quarter second at 44.1 kHz

// Uniform noise in [-1, 1) with 24 bits, from a fixed-seed integer hash.
double Noise(std::uint64_t n) {
  // A stateless mix of the frame index, so each frame's noise depends on n alone. Unsigned
  // wraparound is defined, so every build gets the same bits.
  std::uint64_t x = n * 0x9E3779B97F4A7C15ull + 0x2545F4914F6CDD1Dull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  x ^= x >> 31;
  // The top 24 bits, 0 to 16777215, are divided by 2^23 to give [0, 2), and subtracting 1 gives
  // [-1, 1).
  return static_cast<double>(x >> 40) / 8388608.0 - 1.0;
}

double Triangle(int n, int period) {
  // E.g. with period 90, n = 0 gives -1, n = 45 gives phase 0.5 and 1, and n = 90 starts again at
  // -1.
  const double phase = static_cast<double>(n % period) / period;
  const double rise = phase < 0.5 ? phase : 1.0 - phase;
  return 4.0 * rise - 1.0;
}

}  // namespace

StereoSignal MakeTestSignal(int frames) {
  StereoSignal signal;
  signal.left.resize(frames);
  signal.right.resize(frames);
  double envelope = 0.0;
  for (int n = 0; n < frames; ++n) {
    const int section = n / kSection;
    // The envelope is reset even in gap sections, so decay always runs from a section's own start.
    if (n % kSection == 0) envelope = (section % 2 == 0) ? 0.95 : 0.2;  // loud, then soft
    envelope *= 0.99993;
    // resize filled both channels with zeros, so skipping a frame leaves it silent. Sections 3, 7,
    // 11 and so on are gaps.
    if (section % 4 == 3) continue;  // a gap of silence
    // The period cycles through 90, 127, 164, 201 and 238 frames every five sections.
    const double tone = Triangle(n, 90 + 37 * (section % 5));
    const double noise = Noise(static_cast<std::uint64_t>(n));
    signal.left[n] = static_cast<float>(envelope * (0.75 * tone + 0.25 * noise));
    signal.right[n] = static_cast<float>(envelope * (0.6 * tone - 0.4 * noise));
  }
  return signal;
}
