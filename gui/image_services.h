// SPDX-License-Identifier: GPL-3.0-or-later
// Image handles and the host services on them. A handle holds one bitmap or
// is empty; null handles are accepted everywhere and answered with 0.
// Unlike the drawing services, the handle comes first and the host second.
#pragma once

#include <cstdint>

class CBitmap;
class CVeST;

class VeSTBitmap {
 public:
  VeSTBitmap() = default;
  ~VeSTBitmap() { drop(); }
  VeSTBitmap(const VeSTBitmap&) = delete;
  VeSTBitmap& operator=(const VeSTBitmap&) = delete;

  // A load starts empty and counts as interrupted until the loaded bitmap
  // is held: a load that could not finish (memory ran out) says nothing
  // about the image.
  void startLoad() noexcept;
  // Takes over the caller's reference to a loaded bitmap; an empty one is
  // released and leaves the handle empty. True when the handle is filled.
  bool hold(CBitmap* bitmap) noexcept;
  void drop() noexcept;
  CBitmap* bitmap() const noexcept { return bitmap_; }
  bool interrupted() const noexcept { return interrupted_; }

 private:
  CBitmap* bitmap_ = nullptr;
  bool interrupted_ = false;
};

VeSTBitmap* VeST_NewBitmap() noexcept;
std::int32_t VeST_FreeBitmap(VeSTBitmap* handle) noexcept;

// Each load drops the handle's bitmap first; 1 when an image with a width
// and a height was decoded.
std::int32_t VeST_LoadBitmapResource(VeSTBitmap* handle, std::int32_t id) noexcept;
// Only numbered resources exist: "#n" names resource n.
std::int32_t VeST_LoadBitmapResourceName(VeSTBitmap* handle, const char* name) noexcept;
std::int32_t VeST_LoadBitmapFile(VeSTBitmap* handle, const char* path) noexcept;

double VeST_GetBitmapWidth(VeSTBitmap* handle) noexcept;
double VeST_GetBitmapHeight(VeSTBitmap* handle) noexcept;
// Stored only; drawing relies on the image's alpha channel.
std::int32_t VeST_GetTransparentColor(VeSTBitmap* handle, std::int32_t* r, std::int32_t* g,
                                      std::int32_t* b, std::int32_t* a) noexcept;
std::int32_t VeST_SetTransparentColor(VeSTBitmap* handle, std::int32_t r, std::int32_t g,
                                      std::int32_t b, std::int32_t a) noexcept;
std::int32_t VeST_GetNoAlpha(VeSTBitmap* handle) noexcept;
std::int32_t VeST_SetNoAlpha(VeSTBitmap* handle, std::int32_t value) noexcept;

// Draws the part of the image at (sourceX, sourceY) of size (x2 - x1) by
// (y2 - y1) into (x1, y1)-(x2, y2), unscaled, during a draw; 0 when it
// could not draw.
std::int32_t VeST_DrawBitmap(VeSTBitmap* handle, CVeST* host, double x1, double y1, double x2,
                             double y2, double sourceX, double sourceY) noexcept;
std::int32_t VeST_DrawBitmapTransparent(VeSTBitmap* handle, CVeST* host, double x1, double y1,
                                        double x2, double y2, double sourceX,
                                        double sourceY) noexcept;
// The same with the image's alpha scaled by alpha / 255.
std::int32_t VeST_DrawBitmapAlpha(VeSTBitmap* handle, CVeST* host, double x1, double y1, double x2,
                                  double y2, double sourceX, double sourceY,
                                  std::uint8_t alpha) noexcept;
