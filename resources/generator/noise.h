// SPDX-License-Identifier: GPL-3.0-or-later
// Fixed pseudo-random textures (grain, brushing), the same on every run.
#pragma once

#include <cstdint>

namespace art {

// A value in [0, 1) that depends only on its arguments.
float Hash01(std::int32_t a, std::int32_t b, std::uint32_t seed);

// Smooth noise in [0, 1) along one axis, with features about one unit apart.
float Noise1(float t, std::uint32_t seed);

// Horizontal brushing of metal at pixel (x, y) of a surface with `scale`
// pixels to the view unit: streaks one pixel fine, in [-1, 1], whose
// strength drifts over the same view distance at every scale.
float Brushed(int x, int y, float scale, std::uint32_t seed);

}  // namespace art
