// SPDX-License-Identifier: GPL-3.0-or-later
// Float pixel surfaces of the artwork generator: a colour canvas with
// straight alpha, and a coverage mask that shapes and text are rendered into.
// The artwork is laid out in view units, the pixels of the 1x images where
// the editor places things; a surface drawn at scale s has s pixels to the
// unit, so one drawing gives the 1x, 1.5x and 2x images.
#pragma once

#include <cmath>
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

// The pixels of a surface and how many of them make a view unit.
class Grid {
 public:
  Grid(int width, int height, float scale) : width_(width), height_(height), scale_(scale) {}
  int Width() const { return width_; }
  int Height() const { return height_; }
  float Scale() const { return scale_; }
  // Where the centre of pixel column or row `pixel` lies, in view units.
  float ViewAt(int pixel) const { return (static_cast<float>(pixel) + 0.5f) / scale_; }
  // A length in view units as whole pixels.
  int Pixels(float length) const { return static_cast<int>(std::lround(length * scale_)); }

 private:
  int width_, height_;
  float scale_;
};

// The grid of a surface width x height view units large.
Grid ViewGrid(int width, int height, float scale);

class Mask : public Grid {
 public:
  explicit Mask(const Grid& grid);
  float At(int x, int y) const;
  float& At(int x, int y) { return cover_[Index(x, y)]; }

 private:
  int Index(int x, int y) const { return y * Width() + x; }
  std::vector<float> cover_;
};

class Canvas : public Grid {
 public:
  explicit Canvas(const Grid& grid, Rgba fill = {});
  const Rgba& At(int x, int y) const { return pixels_[Index(x, y)]; }
  // Source-over of colour at coverage cover; positions outside are ignored.
  void Blend(int x, int y, Rgba colour, float cover);
  // Source-over of a whole canvas with its top-left corner at pixel (left, top).
  void Draw(const Canvas& source, int left, int top);

 private:
  int Index(int x, int y) const { return y * Width() + x; }
  std::vector<Rgba> pixels_;
};

}  // namespace art
