// SPDX-License-Identifier: GPL-3.0-or-later
#include "noise.h"

#include <cmath>

namespace art {

namespace {

// Each step (xor with a right shift, or multiply by an odd constant) can be undone, so distinct
// inputs stay distinct while neighbouring inputs come out scattered.
std::uint32_t Mix32(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7feb352dU;
  x ^= x >> 15;
  x *= 0x846ca68bU;
  x ^= x >> 16;
  return x;
}

}  // namespace

// The nesting feeds seed, b and a in turn through Mix32, so changing any one changes the result.
// Only the top 24 bits are kept and divided by 2^24, so every value is an exact float below 1.
float Hash01(std::int32_t a, std::int32_t b, std::uint32_t seed) {
  const std::uint32_t h =
      Mix32(static_cast<std::uint32_t>(a) ^ Mix32(static_cast<std::uint32_t>(b) ^ Mix32(seed)));
  return static_cast<float>(h >> 8) / 16777216.0f;
}

float Noise1(float t, std::uint32_t seed) {
  const float cell = std::floor(t);
  const float f = t - cell;
  // Smoothstep 3f² − 2f³ has zero slope at whole t, so the curve has no kinks at cell borders; f =
  // 0.5 gives 0.5.
  const float smooth = f * f * (3 - 2 * f);
  const auto i = static_cast<std::int32_t>(cell);
  const float a = Hash01(i, 0, seed), b = Hash01(i + 1, 0, seed);
  return a + (b - a) * smooth;
}

float Brushed(int x, int y, float scale, std::uint32_t seed) {
  // Each row is a streak whose strength drifts slowly along it, plus grain.
  const float row = Hash01(y, 1, seed) * 2 - 1;
  // Dividing x by scale and by 37 makes one noise cell span 37 view units at any scale. Adding y *
  // 7.31 shifts each row's phase so that rows do not drift in step.
  const float drift =
      Noise1(static_cast<float>(x) / scale / 37.0f + static_cast<float>(y) * 7.31f, seed);
  const float grain = Hash01(x, y, seed + 1) * 2 - 1;
  // row is in [-1, 1] and the drift factor is in [0.45, 1). The weights 0.8 and 0.2 add to 1, so
  // the result stays within [-1, 1].
  return row * (0.45f + 0.55f * drift) * 0.8f + grain * 0.2f;
}

}  // namespace art
