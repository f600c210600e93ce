// SPDX-License-Identifier: GPL-3.0-or-later
// Points, rectangles and colours of the toolkit. Coordinates are 64-bit
// floats in pixels, origin top left, y growing downwards.
#pragma once

#include <algorithm>
#include <cstdint>

struct CPoint {
  double x = 0.0;
  double y = 0.0;
};

struct CRect {
  double left = 0.0;
  double top = 0.0;
  double right = 0.0;
  double bottom = 0.0;

  double getWidth() const noexcept { return right - left; }
  double getHeight() const noexcept { return bottom - top; }
  bool isEmpty() const noexcept { return !(right > left && bottom > top); }
  bool pointInside(const CPoint& p) const noexcept {
    return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
  }

  // The same area with left <= right and top <= bottom, whichever corners
  // the caller gave first.
  CRect normalized() const noexcept {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
  }
  CRect intersection(const CRect& other) const noexcept {
    return {std::max(left, other.left), std::max(top, other.top), std::min(right, other.right),
            std::min(bottom, other.bottom)};
  }
  CRect unite(const CRect& other) const noexcept {
    if (isEmpty()) return other;
    if (other.isEmpty()) return *this;
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
  }
};

struct CColor {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  std::uint8_t alpha = 255;

  bool operator==(const CColor&) const = default;
};

// A coordinate truncated to a whole pixel the way the toolkit places lines,
// ellipses and bitmaps. Far-away and non-finite values are pinned first so
// any number a caller passes stays a harmless integer.
inline int TruncatedPixel(double v) noexcept {
  constexpr double kFar = 1.0e6;
  if (!(v > -kFar)) return -static_cast<int>(kFar);
  if (v > kFar) return static_cast<int>(kFar);
  return static_cast<int>(v);
}

// A fractional coordinate pinned to the same finite range.
inline double PinnedCoordinate(double v) noexcept {
  constexpr double kFar = 1.0e6;
  if (!(v > -kFar)) return -kFar;
  return v > kFar ? kFar : v;
}
