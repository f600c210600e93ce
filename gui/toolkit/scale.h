// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's scale: how many screen pixels make one view unit. Views,
// the drawing interface and the runtime work in view units (the pixels of a
// 1x editor); a frame at scale s shows them s pixels to the unit, drawing
// shapes and text at that size and images from artwork drawn for it.
#pragma once

#include <cmath>

// Scales a screen may ask for; anything outside is taken as the nearer end.
inline constexpr double kSmallestScale = 1.0;
inline constexpr double kLargestScale = 3.0;

// The scales artwork is drawn at.
inline constexpr double kArtworkScales[] = {1.0, 1.5, 2.0};

// A scale that a host, the desktop or a user asked for, within the range;
// 0 for what is no scale at all (not a number, 0 or less).
double UsableScale(double asked) noexcept;

// The artwork scale nearest to scale; between two, the larger, whose
// images lose less when they are reduced than the other's when enlarged.
double ArtworkScaleFor(double scale) noexcept;

// A view coordinate on whole view pixels, on the whole screen pixel
// nearest to where it falls at scale.
inline int ScaledPixel(int view, double scale) noexcept {
  return static_cast<int>(std::floor(view * scale + 0.5));
}
