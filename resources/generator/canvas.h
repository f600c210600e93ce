// SPDX-License-Identifier: GPL-3.0-or-later
// Float pixel surfaces of the artwork generator: a colour canvas with
// straight alpha, and a coverage mask that shapes and text are rendered into.
#pragma once

#include <cstdint>
#include <vector>

namespace art {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;
};

// 0xRRGGBB with the given opacity.
Rgba Hex(std::uint32_t rgb, float alpha = 1);
Rgba Grey(float level, float alpha = 1);
Rgba Mix(Rgba from, Rgba to, float t);
Rgba WithAlpha(Rgba colour, float alpha);
// Multiplies the colour channels by gain (light and shade), alpha kept.
Rgba Lit(Rgba colour, float gain);

class Mask {
 public:
  Mask(int width, int height);
  int Width() const { return width_; }
  int Height() const { return height_; }
  float At(int x, int y) const;
  float& At(int x, int y) { return cover_[Index(x, y)]; }

 private:
  int Index(int x, int y) const { return y * width_ + x; }
  int width_, height_;
  std::vector<float> cover_;
};

class Canvas {
 public:
  Canvas(int width, int height, Rgba fill = {});
  int Width() const { return width_; }
  int Height() const { return height_; }
  const Rgba& At(int x, int y) const { return pixels_[Index(x, y)]; }
  // Source-over of colour at coverage cover; positions outside are ignored.
  void Blend(int x, int y, Rgba colour, float cover);
  // Source-over of a whole canvas with its top-left corner at (left, top).
  void Draw(const Canvas& source, int left, int top);

 private:
  int Index(int x, int y) const { return y * width_ + x; }
  int width_, height_;
  std::vector<Rgba> pixels_;
};

}  // namespace art
