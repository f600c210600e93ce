// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/image_services.h"

#include <charconv>
#include <cstring>
#include <string>

#include "gui/service_colour.h"
#include "gui/toolkit/bitmap.h"
#include "gui/toolkit/draw_context.h"
#include "platform/platform.h"
#include "plugin/cvest.h"
#include "plugin/guarded.h"

// Dropping first means a handle is never left holding an old image after a new load starts. The
// interrupted flag stays true only if hold is never reached.
void VeSTBitmap::startLoad() noexcept {
  drop();
  interrupted_ = true;
}

// Both a null bitmap and one with zero width or height reach drop, which clears interrupted. This
// tells the caller the load finished and simply found nothing usable.
bool VeSTBitmap::hold(CBitmap* bitmap) noexcept {
  drop();
  if (bitmap == nullptr) return false;
  if (bitmap->getWidth() > 0.0 && bitmap->getHeight() > 0.0) {
    bitmap_ = bitmap;
    return true;
  }
  // A zero-sized bitmap is released here, because the handle took over the caller's reference and
  // will not keep it.
  bitmap->forget();
  return false;
}

// Clears interrupted as well, so the state after drop always reads as empty and finished.
void VeSTBitmap::drop() noexcept {
  if (bitmap_ != nullptr) bitmap_->forget();
  bitmap_ = nullptr;
  interrupted_ = false;
}

namespace {

// Loads into handle; a decoding failure leaves it empty, an allocation
// failure empty and interrupted.
template <typename Make>
std::int32_t Load(VeSTBitmap* handle, Make make) noexcept {
  // If make() throws, for example because memory ran out, hold is skipped. interrupted then stays
  // true from startLoad, and Guarded answers 0.
  if (handle == nullptr) return 0;
  handle->startLoad();
  return Guarded(0, [&] { return handle->hold(make()) ? 1 : 0; });
}

// Used for arguments that can never name an image. It empties the handle with interrupted false,
// so the failure counts as final rather than cut short.
std::int32_t LoadNothing(VeSTBitmap* handle) noexcept {
  if (handle != nullptr) handle->drop();
  return 0;
}

CBitmap* Loaded(VeSTBitmap* handle) noexcept {
  return handle == nullptr ? nullptr : handle->bitmap();
}

// Fails with 0 for a missing host, no draw in progress, or an empty handle. In each case nothing
// is drawn.
std::int32_t Draw(VeSTBitmap* handle, CVeST* host, const CRect& dest, const CPoint& source,
                  std::uint8_t alpha) noexcept {
  CBitmap* bitmap = Loaded(handle);
  if (host == nullptr || host->drawContext == nullptr || bitmap == nullptr) return 0;
  bitmap->drawAlphaBlend(host->drawContext, dest, source, alpha);
  return 1;
}

}  // namespace

VeSTBitmap* VeST_NewBitmap() noexcept {
  // Returns null instead of throwing when the allocation fails.
  return Guarded<VeSTBitmap*>(nullptr, [] { return new VeSTBitmap; });
}

std::int32_t VeST_FreeBitmap(VeSTBitmap* handle) noexcept {
  if (handle == nullptr) return 0;
  // The destructor calls drop, which releases any bitmap the handle holds.
  delete handle;
  return 1;
}

std::int32_t VeST_LoadBitmapResource(VeSTBitmap* handle, std::int32_t id) noexcept {
  return Load(handle, [id] {
    // The bitmap's name is built from the number, so id 7 becomes "resource:7". The bytes come
    // from platform::ResourceData.
    return new CBitmap("resource:" + std::to_string(id), platform::ResourceData(id));
  });
}

std::int32_t VeST_LoadBitmapResourceName(VeSTBitmap* handle, const char* name) noexcept {
  std::int32_t id = 0;
  // Only "#" followed by digits that run to the end is accepted. "#12" loads resource 12, while
  // "#", "#12a", "12" and null all go to LoadNothing. std::from_chars for a signed type also
  // accepts a minus sign, so "#-3" names resource -3.
  const bool numbered = name != nullptr && name[0] == '#' && name[1] != 0 &&
                        std::from_chars(name + 1, name + std::strlen(name), id).ptr ==
                            name + std::strlen(name);
  return !numbered ? LoadNothing(handle) : VeST_LoadBitmapResource(handle, id);
}

std::int32_t VeST_LoadBitmapFile(VeSTBitmap* handle, const char* path) noexcept {
  if (path == nullptr) return LoadNothing(handle);
  // The path is copied into a std::string inside the lambda, so it is read only while make() runs.
  return Load(handle, [path] { return new CBitmap(std::string(path)); });
}

double VeST_GetBitmapWidth(VeSTBitmap* handle) noexcept {
  CBitmap* bitmap = Loaded(handle);
  // An empty handle reports 0 × 0, the same as a null one.
  return bitmap == nullptr ? 0.0 : bitmap->getWidth();
}

double VeST_GetBitmapHeight(VeSTBitmap* handle) noexcept {
  CBitmap* bitmap = Loaded(handle);
  return bitmap == nullptr ? 0.0 : bitmap->getHeight();
}

std::int32_t VeST_GetTransparentColor(VeSTBitmap* handle, std::int32_t* r, std::int32_t* g,
                                      std::int32_t* b, std::int32_t* a) noexcept {
  CBitmap* bitmap = Loaded(handle);
  if (bitmap == nullptr) return 0;
  // Reports whatever colour the bitmap holds, whether or not it was ever set.
  AnswerColour(bitmap->getTransparentColor(), r, g, b, a);
  return 1;
}

std::int32_t VeST_SetTransparentColor(VeSTBitmap* handle, std::int32_t r, std::int32_t g,
                                      std::int32_t b, std::int32_t a) noexcept {
  CBitmap* bitmap = Loaded(handle);
  if (bitmap == nullptr) return 0;
  bitmap->setTransparentColor(ServiceColour(r, g, b, a));
  return 1;
}

std::int32_t VeST_GetNoAlpha(VeSTBitmap* handle) noexcept {
  CBitmap* bitmap = Loaded(handle);
  return bitmap == nullptr ? 0 : bitmap->getNoAlpha();
}

std::int32_t VeST_SetNoAlpha(VeSTBitmap* handle, std::int32_t value) noexcept {
  CBitmap* bitmap = Loaded(handle);
  if (bitmap == nullptr) return 0;
  // The value is cast to a byte, so 256 is stored as 0 and 257 as 1.
  bitmap->setNoAlpha(static_cast<std::uint8_t>(value));
  return 1;
}

std::int32_t VeST_DrawBitmap(VeSTBitmap* handle, CVeST* host, double x1, double y1, double x2,
                             double y2, double sourceX, double sourceY) noexcept {
  // Alpha 255 leaves the image's own alpha unchanged.
  return Draw(handle, host, {x1, y1, x2, y2}, {sourceX, sourceY}, 255);
}

std::int32_t VeST_DrawBitmapTransparent(VeSTBitmap* handle, CVeST* host, double x1, double y1,
                                        double x2, double y2, double sourceX,
                                        double sourceY) noexcept {
  // Draws exactly like VeST_DrawBitmap, with alpha 255.
  return Draw(handle, host, {x1, y1, x2, y2}, {sourceX, sourceY}, 255);
}

std::int32_t VeST_DrawBitmapAlpha(VeSTBitmap* handle, CVeST* host, double x1, double y1, double x2,
                                  double y2, double sourceX, double sourceY,
                                  std::uint8_t alpha) noexcept {
  // The caller's alpha scales the image's alpha; for example, 128 draws it at about half strength.
  return Draw(handle, host, {x1, y1, x2, y2}, {sourceX, sourceY}, alpha);
}
