// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Where the centre of each of `to` pixels falls among `from` pixels: the
// nearer pixel before it and the weight (0..256) of the one after.
struct Tap {
  int before;
  int after;
  int weight;
};

// Maps each output pixel's centre, (i + 0.5) * from / to - 0.5, into source pixel coordinates,
// clamped to the first and last source pixel. For example, enlarging 2 to 4 gives -0.25 → 0
// (weight 0), then 0.25 (pixel 0, weight 64), 0.75 (weight 192), and 1.25 → 1 (weight 0).
std::vector<Tap> Taps(int from, int to) {
  std::vector<Tap> taps(static_cast<std::size_t>(std::max(to, 0)));
  const double step = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    const double at = std::clamp((i + 0.5) * step - 0.5, 0.0, from - 1.0);
    // at is never negative after the clamp, so truncation is the floor.
    const int before = static_cast<int>(at);
    // after is held to the last pixel, so the right or bottom edge blends with itself.
    taps[static_cast<std::size_t>(i)] = {before, std::min(before + 1, from - 1),
                                         static_cast<int>(std::lround((at - before) * 256))};
  }
  return taps;
}

// Rounds to the nearest, with >> flooring negative steps. For a=0, b=255, w=64 this gives 64; for
// a=255, b=0, w=64 it gives 191.
int Between(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

}  // namespace

CPixelBuffer Resampled(const CPixelBuffer& image, int width, int height) {
  // An empty image or a non-positive size yields an empty buffer.
  if (image.isEmpty() || width <= 0 || height <= 0) return {};
  CPixelBuffer out(width, height);
  // Taps are computed once per column and once per row, not once per pixel.
  const std::vector<Tap> across = Taps(image.width(), width);
  const std::vector<Tap> down = Taps(image.height(), height);
  for (int y = 0; y < height; ++y) {
    const Tap& row = down[static_cast<std::size_t>(y)];
    for (int x = 0; x < width; ++x) {
      const Tap& column = across[static_cast<std::size_t>(x)];
      const std::uint8_t* a = image.pixel(column.before, row.before);
      const std::uint8_t* b = image.pixel(column.after, row.before);
      const std::uint8_t* c = image.pixel(column.before, row.after);
      const std::uint8_t* d = image.pixel(column.after, row.after);
      std::uint8_t* p = out.pixel(x, y);
      for (int k = 0; k < 4; ++k) {
        // Blends horizontally along both rows, then vertically between the two results; all four
        // bytes are weighed alike.
        const int top = Between(a[k], b[k], column.weight);
        const int bottom = Between(c[k], d[k], column.weight);
        p[k] = static_cast<std::uint8_t>(Between(top, bottom, row.weight));
      }
    }
  }
  return out;
}
