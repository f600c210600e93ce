// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/bitmap.h"

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/image_cache.h"
#include "gui/toolkit/image_codec.h"

CBitmap::CBitmap(const std::string& key, std::span<const std::uint8_t> encoded)
    : image_(SharedImage(key, [encoded] { return DecodeImage(encoded); })) {}

CBitmap::CBitmap(const std::string& path)
    : image_(SharedImage("file:" + path, [&path] { return DecodeImageFile(path); })) {}

void CBitmap::draw(CDrawContext* context, const CRect& dest, const CPoint& offset) {
  drawAlphaBlend(context, dest, offset, 255);
}

void CBitmap::drawTransparent(CDrawContext* context, const CRect& dest, const CPoint& offset) {
  drawAlphaBlend(context, dest, offset, 255);
}

void CBitmap::drawAlphaBlend(CDrawContext* context, const CRect& dest, const CPoint& offset,
                             std::uint8_t alpha) {
  if (context != nullptr && image_ != nullptr) context->drawImage(*image_, dest, offset, alpha);
}
