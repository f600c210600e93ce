// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of pixels: red, green, blue, alpha bytes in rows from the top,
// colours premultiplied by alpha so that blending is one multiply-add.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/geometry.h"

class CPixelBuffer {
 public:
  CPixelBuffer() = default;
  CPixelBuffer(int width, int height);

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  bool isEmpty() const noexcept { return width_ <= 0 || height_ <= 0; }

  std::uint8_t* pixel(int x, int y) noexcept { return &bytes_[offsetOf(x, y)]; }
  const std::uint8_t* pixel(int x, int y) const noexcept { return &bytes_[offsetOf(x, y)]; }
  const std::uint8_t* data() const noexcept { return bytes_.data(); }

  // The pixel as straight (not premultiplied) colour.
  CColor colorAt(int x, int y) const noexcept;

  // Source-over: colour with its alpha scaled by coverage (0..255) onto the
  // pixel.
  void blend(int x, int y, const CColor& color, int coverage) noexcept;
  // Source-over of a premultiplied pixel whose alpha is scaled by
  // opacity (0..255).
  void blendPremultiplied(int x, int y, const std::uint8_t* source, int opacity) noexcept;
  // The same for count pixels of a row from (x, y), the way images are
  // drawn: runs of opaque pixels are copied whole.
  void blendRow(int x, int y, const std::uint8_t* source, int count, int opacity) noexcept;

  void fill(const CRect& area, const CColor& color) noexcept;

  // Straight-alpha pixels from decoded image data.
  static CPixelBuffer fromStraightRgba(int width, int height, const std::uint8_t* rgba);
  // Straight-alpha copy, the form image files store.
  std::vector<std::uint8_t> toStraightRgba() const;

 private:
  std::size_t offsetOf(int x, int y) const noexcept {
    return (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
            static_cast<std::size_t>(x)) * 4;
  }

  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> bytes_;
};

// x * y / 255, rounded, for bytes.
inline int MulDiv255(int x, int y) noexcept {
  const int t = x * y + 128;
  return (t + (t >> 8)) >> 8;
}
