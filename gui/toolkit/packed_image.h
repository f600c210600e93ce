// SPDX-License-Identifier: GPL-3.0-or-later
// A decoded picture as drawing uses it: premultiplied red, green, blue,
// alpha bytes, each row keeping only the pixels from its first to its last
// that are not clear. A needle strip, a thin line on a clear ground, takes
// a thirtieth of its full size, and its clear parts take no time to draw;
// rows known to be opaque are copied without looking at each pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/pixel_buffer.h"

class CPackedImage {
 public:
  // The kept pixels of a row: from column first up to column last.
  struct Row {
    int first = 0;
    int last = 0;
    const std::uint8_t* pixels = nullptr;  // of column first
    bool opaque = false;                   // every kept pixel
  };

  CPackedImage() = default;
  explicit CPackedImage(const CPixelBuffer& image);
  // Premultiplied while packed, as decoded image data comes.
  static CPackedImage fromStraightRgba(int width, int height, const std::uint8_t* rgba);

  int width() const noexcept { return width_; }
  int height() const noexcept { return height_; }
  bool isEmpty() const noexcept { return width_ <= 0 || height_ <= 0; }
  Row row(int y) const noexcept;
  // Bytes the pixels take.
  std::size_t size() const noexcept { return bytes_.size(); }

  CPixelBuffer unpacked() const;

 private:
  struct Extent {
    int first;
    int last;
    std::size_t offset;
    bool opaque;
  };
  void pack(int width, int height, const std::uint8_t* rgba, bool premultiplied);

  int width_ = 0;
  int height_ = 0;
  std::vector<Extent> rows_;
  std::vector<std::uint8_t> bytes_;
};
