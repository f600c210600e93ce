// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/packed_image.h"

#include <algorithm>

// pixelAt(x, y, out) writes the premultiplied pixel.
template <typename PixelAt>
void CPackedImage::pack(int width, int height, PixelAt pixelAt) {
  width_ = std::max(width, 0);
  height_ = std::max(height, 0);
  rows_.reserve(static_cast<std::size_t>(height_));
  std::vector<std::uint8_t> line(static_cast<std::size_t>(width_) * 4);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width_; ++x) pixelAt(x, y, &line[static_cast<std::size_t>(x) * 4]);
    int first = 0;
    int last = width_;
    while (first < last && line[static_cast<std::size_t>(first) * 4 + 3] == 0) ++first;
    while (last > first && line[static_cast<std::size_t>(last - 1) * 4 + 3] == 0) --last;
    bool opaque = true;
    for (int x = first; x < last && opaque; ++x) {
      opaque = line[static_cast<std::size_t>(x) * 4 + 3] == 255;
    }
    rows_.push_back({first, last, bytes_.size(), opaque});
    bytes_.insert(bytes_.end(), line.begin() + first * 4, line.begin() + last * 4);
  }
  bytes_.shrink_to_fit();
}

CPackedImage::CPackedImage(const CPixelBuffer& image) {
  pack(image.width(), image.height(),
       [&image](int x, int y, std::uint8_t* out) { std::copy_n(image.pixel(x, y), 4, out); });
}

CPackedImage CPackedImage::fromStraightRgba(int width, int height, const std::uint8_t* rgba) {
  CPackedImage image;
  image.pack(width, height, [width, rgba](int x, int y, std::uint8_t* out) {
    const std::uint8_t* in = rgba + (static_cast<std::size_t>(y) * width + x) * 4;
    for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>(MulDiv255(in[c], in[3]));
    out[3] = in[3];
  });
  return image;
}

CPackedImage::Row CPackedImage::row(int y) const noexcept {
  const Extent& extent = rows_[static_cast<std::size_t>(y)];
  return {extent.first, extent.last, bytes_.data() + extent.offset, extent.opaque};
}

CPixelBuffer CPackedImage::unpacked() const {
  CPixelBuffer image(width_, height_);
  for (int y = 0; y < height_; ++y) {
    const Row kept = row(y);
    if (kept.last == kept.first) continue;
    std::copy_n(kept.pixels, static_cast<std::size_t>(kept.last - kept.first) * 4,
                image.pixel(kept.first, y));
  }
  return image;
}
