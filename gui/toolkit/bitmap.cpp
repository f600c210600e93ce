// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/bitmap.h"

#include <cmath>

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/image_cache.h"
#include "gui/toolkit/image_codec.h"
#include "gui/toolkit/resample.h"
#include "gui/toolkit/scale.h"

namespace {

std::string KeyAt(const std::string& key, double scale) {
  return key + "@" + std::to_string(scale) + "x";
}

int PixelsAt(int length, double scale) { return static_cast<int>(std::lround(length * scale)); }

}  // namespace

CBitmap::CBitmap(const std::string& key, std::span<const std::uint8_t> encoded,
                 CSharperArtwork sharper)
    : key_(key),
      image_(SharedImage(key, [encoded] { return DecodeImage(encoded); })),
      sharper_(std::move(sharper)) {}

CBitmap::CBitmap(const std::string& path)
    : key_("file:" + path), image_(SharedImage(key_, [&path] { return DecodeImageFile(path); })) {}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset) noexcept {
  drawAlphaBlend(context, dest, offset, 255);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& dest,
                              const CPoint& offset) noexcept {
  drawAlphaBlend(context, dest, offset, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& dest, const CPoint& offset,
                             std::uint8_t alpha) noexcept {
  if (context == nullptr || image_ == nullptr) return;
  const std::shared_ptr<const CPackedImage> pixels = pixelsAt(context->getScale());
  const CPoint density{static_cast<double>(pixels->width()) / image_->width(),
                       static_cast<double>(pixels->height()) / image_->height()};
  context->drawImage(*pixels, dest, offset, alpha, density);
}

std::shared_ptr<const CPackedImage> CBitmap::pixelsAt(double scale) noexcept {
  if (image_ == nullptr || scale == 1.0) return image_;
  if (scaled_ == nullptr || scaledFor_ != scale) {
    scaled_ = nullptr;  // the old scale's picture goes before the new one comes
    scaledFor_ = scale;
    try {
      scaled_ = madeAt(scale);
    } catch (...) {
      // No memory for it: the 1x picture is shown instead, and the next
      // draw tries again.
    }
  }
  return scaled_ != nullptr ? scaled_ : image_;
}

// Shared under the key and the scale, so every editor at a scale holds one
// copy; the artwork it comes from is let go once it is made.
std::shared_ptr<const CPackedImage> CBitmap::madeAt(double scale) const {
  const double artwork = ArtworkScaleFor(scale);
  std::shared_ptr<const CPackedImage> source;
  if (artwork != 1.0 && sharper_) {
    source = SharedImage(KeyAt(key_, artwork), [&] { return DecodeImage(sharper_(artwork)); });
  }
  const double sourceScale = source != nullptr ? artwork : 1.0;
  if (source == nullptr) source = image_;
  if (sourceScale == scale) return source;
  return SharedImage(KeyAt(key_, scale), [&] {
    return CPackedImage(Resampled(source->unpacked(), PixelsAt(image_->width(), scale),
                                  PixelsAt(image_->height(), scale)));
  });
}
