// SPDX-License-Identifier: GPL-3.0-or-later
// A decoded picture that draws parts of itself at its own size.
// Reference-counted; the pixels are shared process-wide (image_cache.h).
// Its size is that of the 1x picture, in view units; a draw context at
// another scale gets the picture drawn for that scale, made on the first
// draw at it: the sharper artwork when there is some, otherwise the nearest
// there is (or the 1x picture) brought to the size.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

#include "gui/toolkit/geometry.h"
#include "gui/toolkit/packed_image.h"
#include "gui/toolkit/reference_counter.h"

class CDrawContext;

// The encoded picture drawn at an artwork scale above 1 (scale.h), or
// nothing when there is none.
using CSharperArtwork = std::function<std::span<const std::uint8_t>(double artworkScale)>;

class CBitmap : public CReferenceCounter {
 public:
  // Decoded from encoded image data; bitmaps made under the same key share
  // one decoded copy, so the data is decoded only when none holds it.
  CBitmap(const std::string& key, std::span<const std::uint8_t> encoded,
          CSharperArtwork sharper = {});
  // Decoded from the image file at path.
  explicit CBitmap(const std::string& path);

  bool isLoaded() const noexcept { return image_ != nullptr; }
  double getWidth() const noexcept { return isLoaded() ? image_->width() : 0.0; }
  double getHeight() const noexcept { return isLoaded() ? image_->height() : 0.0; }

  // The part of the picture whose top-left corner is offset, drawn at its
  // own size into dest with edges truncated to whole pixels, honouring the
  // picture's alpha. drawAlphaBlend scales that alpha by alpha / 255; the
  // other two draw as if alpha were 255.
  void draw(CDrawContext* context, const CRect& dest, const CPoint& offset = {}) noexcept;
  void drawTransparent(CDrawContext* context, const CRect& dest,
                       const CPoint& offset = {}) noexcept;
  void drawAlphaBlend(CDrawContext* context, const CRect& dest, const CPoint& offset,
                      std::uint8_t alpha) noexcept;

  // Kept for callers that ask; drawing relies on the alpha channel alone.
  const CColor& getTransparentColor() const noexcept { return transparentColor_; }
  void setTransparentColor(const CColor& color) noexcept { transparentColor_ = color; }
  std::uint8_t getNoAlpha() const noexcept { return noAlpha_; }
  void setNoAlpha(std::uint8_t value) noexcept { noAlpha_ = value; }

  const std::shared_ptr<const CPackedImage>& pixels() const noexcept { return image_; }
  // The picture for drawing at scale, made now if it is not yet; the 1x
  // picture at scale 1, and when nothing else can be made.
  std::shared_ptr<const CPackedImage> pixelsAt(double scale) noexcept;

 private:
  std::shared_ptr<const CPackedImage> madeAt(double scale) const;

  std::string key_;
  std::shared_ptr<const CPackedImage> image_;
  CSharperArtwork sharper_;
  // The picture for the last scale other than 1 it was drawn at.
  double scaledFor_ = 1.0;
  std::shared_ptr<const CPackedImage> scaled_;
  CColor transparentColor_{255, 255, 255, 0};
  std::uint8_t noAlpha_ = 1;
};
