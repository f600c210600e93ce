// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas.h"

#include <algorithm>

namespace art {

// Each byte is divided by 255; 0xFF8000 gives r 1, g 128/255 ≈ 0.502, b 0.
Rgba Hex(std::uint32_t rgb, float alpha) {
  return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f,
          static_cast<float>((rgb >> 8) & 0xFF) / 255.0f, static_cast<float>(rgb & 0xFF) / 255.0f,
          alpha};
}

Rgba Grey(float level, float alpha) { return {level, level, level, alpha}; }

// Linear blend of all four channels; t is not clamped, so t 0 gives from, t 1 gives to, and values
// outside 0..1 extrapolate.
Rgba Mix(Rgba from, Rgba to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

Rgba WithAlpha(Rgba colour, float alpha) {
  colour.a = alpha;
  return colour;
}

// Gain above 1 can push channels past 1; Canvas::Blend clamps them when they are drawn.
Rgba Lit(Rgba colour, float gain) {
  return {colour.r * gain, colour.g * gain, colour.b * gain, colour.a};
}

// Lengths are rounded to whole pixels: 115 units at scale 1.5 is 172.5, which lround makes 173.
Grid ViewGrid(int width, int height, float scale) {
  const Grid units(0, 0, scale);
  return {units.Pixels(static_cast<float>(width)), units.Pixels(static_cast<float>(height)), scale};
}

// Every pixel's coverage starts at zero.
Mask::Mask(const Grid& grid)
    : Grid(grid), cover_(static_cast<std::size_t>(Width()) * Height(), 0.0f) {}

// Outside the grid this reads as no coverage; the non-const At does no bounds check.
float Mask::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return 0.0f;
  return cover_[Index(x, y)];
}

Canvas::Canvas(const Grid& grid, Rgba fill)
    : Grid(grid), pixels_(static_cast<std::size_t>(Width()) * Height(), fill) {}

// Straight-alpha source-over: the new pixel keeps its share source and the old pixel keeps its
// alpha times what is left. Half-transparent colour on an opaque pixel gives source 0.5, kept 0.5,
// alpha 1, the channels averaged; on a fully transparent pixel kept is 0 and the colour is copied
// at alpha source.
void Canvas::Blend(int x, int y, Rgba colour, float cover) {
  if (x < 0 || y < 0 || x >= Width() || y >= Height()) return;
  const float source = std::clamp(colour.a * cover, 0.0f, 1.0f);
  // Returning here also keeps alpha above zero for the division below.
  if (source <= 0.0f) return;
  Rgba& target = pixels_[Index(x, y)];
  const float kept = target.a * (1.0f - source);
  const float alpha = source + kept;
  const auto channel = [&](float s, float t) {
    return std::clamp((s * source + t * kept) / alpha, 0.0f, 1.0f);
  };
  target = {channel(colour.r, target.r), channel(colour.g, target.g), channel(colour.b, target.b),
            alpha};
}

// Each source pixel is blended at full coverage; pixels landing outside this canvas are dropped by
// Blend.
void Canvas::Draw(const Canvas& source, int left, int top) {
  for (int y = 0; y < source.Height(); ++y) {
    for (int x = 0; x < source.Width(); ++x) Blend(left + x, top + y, source.At(x, y), 1.0f);
  }
}

}  // namespace art
