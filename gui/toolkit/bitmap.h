// SPDX-License-Identifier: GPL-3.0-or-later
// A decoded picture that draws parts of itself at its own size.
// Reference-counted; the pixels are shared process-wide (image_cache.h).
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "gui/toolkit/geometry.h"
#include "gui/toolkit/pixel_buffer.h"
#include "gui/toolkit/reference_counter.h"

class CDrawContext;

class CBitmap : public CReferenceCounter {
 public:
  // Decoded from encoded image data; bitmaps made under the same key share
  // one decoded copy, so the data is decoded only when none holds it.
  CBitmap(const std::string& key, std::span<const std::uint8_t> encoded);
  // Decoded from the image file at path.
  explicit CBitmap(const std::string& path);

  bool isLoaded() const noexcept { return image_ != nullptr; }
  double getWidth() const noexcept { return isLoaded() ? image_->width() : 0.0; }
  double getHeight() const noexcept { return isLoaded() ? image_->height() : 0.0; }

  // The part of the picture whose top-left corner is offset, drawn at its
  // own size into dest with edges truncated to whole pixels, honouring the
  // picture's alpha. drawAlphaBlend scales that alpha by alpha / 255; the
  // other two draw as if alpha were 255.
  void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = {});
  void drawTransparent(CDrawContext* context, const CRect& dest, const CPoint& offset = {});
  void drawAlphaBlend(CDrawContext* context, const CRect& dest, const CPoint& offset,
                      std::uint8_t alpha);

  // Kept for callers that ask; drawing relies on the alpha channel alone.
  const CColor& getTransparentColor() const noexcept { return transparentColor_; }
  void setTransparentColor(const CColor& color) noexcept { transparentColor_ = color; }
  std::uint8_t getNoAlpha() const noexcept { return noAlpha_; }
  void setNoAlpha(std::uint8_t value) noexcept { noAlpha_ = value; }

  const std::shared_ptr<const CPixelBuffer>& pixels() const noexcept { return image_; }

 private:
  std::shared_ptr<const CPixelBuffer> image_;
  CColor transparentColor_{255, 255, 255, 0};
  std::uint8_t noAlpha_ = 1;
};
