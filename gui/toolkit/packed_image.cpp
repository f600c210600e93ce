// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/packed_image.h"

#include <algorithm>

// From rows of red, green, blue, alpha bytes, premultiplied already or
// not: the extents first, so the kept pixels are stored in one allocation.
void CPackedImage::pack(int width, int height, const std::uint8_t* rgba, bool premultiplied) {
  // Negative extents count as zero, which leaves no rows and no bytes.
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  rows_.reserve(static_cast<std::size_t>(height_));
  // Source rows are width_ times four bytes with no padding; the lambda uses the clamped width.
  const auto pixel = [&](int x, int y) {
    return rgba + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                   static_cast<std::size_t>(x)) *
                      4;
  };
  // Pixels kept so far; each row's bytes start at four times this count, so rows lie back to back
  // in bytes_.
  std::size_t kept = 0;
  for (int y = 0; y < height_; ++y) {
    // Clear pixels are trimmed from both ends. For alphas 0, 0, 9, 255, 0, first becomes 2 and
    // last 4, keeping two pixels; a fully clear row ends with first and last both at the width.
    int first = 0;
    int last = width_;
    while (first < last && pixel(first, y)[3] == 0) ++first;
    while (last > first && pixel(last - 1, y)[3] == 0) --last;
    // A row that keeps no pixels stays marked opaque, as the check loop never runs.
    bool opaque = true;
    for (int x = first; x < last && opaque; ++x) opaque = pixel(x, y)[3] == 255;
    rows_.push_back({first, last, kept * 4, opaque});
    kept += static_cast<std::size_t>(last - first);
  }
  // Sized once, after every row's extent is known.
  bytes_.resize(kept * 4);
  for (int y = 0; y < height_; ++y) {
    const Extent& extent = rows_[static_cast<std::size_t>(y)];
    const std::size_t count = static_cast<std::size_t>(extent.last - extent.first) * 4;
    std::uint8_t* out = bytes_.data() + extent.offset;
    const std::uint8_t* in = pixel(extent.first, y);
    // Already premultiplied data is copied as it stands.
    if (premultiplied) {
      std::copy_n(in, count, out);
      continue;
    }
    // Each colour is scaled by its alpha: red 200 at alpha 128 gives MulDiv255(200, 128) = 100.
    for (std::size_t i = 0; i < count; i += 4) {
      for (int c = 0; c < 3; ++c)
        out[i + c] = static_cast<std::uint8_t>(MulDiv255(in[i + c], in[i + 3]));
      out[i + 3] = in[i + 3];
    }
  }
}

CPackedImage::CPackedImage(const CPixelBuffer& image) {
  pack(image.width(), image.height(), image.data(), true);
}

CPackedImage CPackedImage::fromStraightRgba(int width, int height, const std::uint8_t* rgba) {
  CPackedImage image;
  image.pack(width, height, rgba, false);
  return image;
}

// No range check: y must lie in [0, height).
CPackedImage::Row CPackedImage::row(int y) const noexcept {
  const Extent& extent = rows_[static_cast<std::size_t>(y)];
  return {extent.first, extent.last, bytes_.data() + extent.offset, extent.opaque};
}

// The buffer starts as zeros, so every trimmed pixel comes back as transparent black.
CPixelBuffer CPackedImage::unpacked() const {
  CPixelBuffer image(width_, height_);
  for (int y = 0; y < height_; ++y) {
    const Row kept = row(y);
    // Skipping rows that keep nothing also avoids asking for the pixel at column width, which in
    // the last row would lie past the buffer's end.
    if (kept.last == kept.first) continue;
    std::copy_n(kept.pixels, static_cast<std::size_t>(kept.last - kept.first) * 4,
                image.pixel(kept.first, y));
  }
  return image;
}
