// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/quon_graphics.h"

#include <algorithm>
#include <memory>

#include "gui/drawing_services.h"
#include "gui/image_services.h"
#include "runtime/log.h"
#include "runtime/module_path.h"

CQuonGraphics::~CQuonGraphics() {
  // Null handles are allowed here. Records whose image was never tried hold null, and
  // VeST_FreeBitmap answers those with 0.
  for (auto& [number, record] : ImageTable) VeST_FreeBitmap(record.ImageHandle);
}

std::int32_t CQuonGraphics::ColorByte(double c) noexcept {
  // The value is scaled to 0..255 and clamped, so 1.2 gives 255 rather than 306, and negative
  // values give 0.
  return std::clamp(ToInt(c * 255.0), 0, 255);
}

void CQuonGraphics::DrawText(const std::string& text) {
  std::size_t start = 0;
  // For "ab\ncd", "ab" is drawn at the pen, PenY moves down by TextHeight, and "cd" is drawn at
  // the same PenX. Only the final line moves PenX. A trailing line feed ends on an empty line,
  // which leaves PenX where it was.
  for (;;) {
    const std::size_t end = text.find('\n', start);
    // When no line feed is found, npos is used as the length, which takes the rest of the string.
    const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
    const double width = VeST_GetStringWidth(Host(), line.c_str());
    // The box is exactly as wide as the line and two pixels taller than TextHeight. Alignment 0
    // places the text at its left edge.
    VeST_DrawString(Host(), line.c_str(), PenX, PenY, PenX + width, PenY + TextHeight + 2.0, 0, 0);
    if (end == std::string::npos) {
      PenX += width;
      return;
    }
    PenY += TextHeight;
    start = end + 1;
  }
}

TImageRecord& CQuonGraphics::GetImage(double n) {
  const std::int32_t number = ToInt(n);
  // operator[] adds an empty record for a number that has not been seen. Even numbers that can
  // never load keep a record, with a null handle and a size of 0.
  TImageRecord& record = ImageTable[number];
  // A record whose handle is not null is never loaded again, even when that handle is empty.
  if (record.ImageHandle == nullptr && NumberedStrings.count(number) != 0) {
    LoadImage(number, record);
  }
  return record;
}

// The record takes the handle once the outcome is known; empty when both
// attempts failed, so the image is not tried again. A load cut short
// (memory ran out) says nothing about the image: the record then stays
// untried, and a later draw loads it.
void CQuonGraphics::LoadImage(std::int32_t n, TImageRecord& record) {
  // Until release, the unique_ptr frees the handle on every early return, so an interrupted load
  // leaves the record null and it is tried again later.
  std::unique_ptr<VeSTBitmap, decltype(&VeST_FreeBitmap)> handle(VeST_NewBitmap(),
                                                                  &VeST_FreeBitmap);
  if (handle == nullptr) return;
  // The resource is tried first. The numbered string is consulted only when no resource with this
  // number decodes.
  if (VeST_LoadBitmapResource(handle.get(), n) == 0) {
    if (handle->interrupted()) return;
    // The string is resolved to an absolute path before the file load; the log line uses the same
    // path.
    const std::string path = AbsolutePath(StringAt(n));
    if (VeST_LoadBitmapFile(handle.get(), path.c_str()) == 0) {
      if (handle->interrupted()) return;
      LogLine(("Unable to load: " + path).c_str());
    }
  }
  // Reached on success and on a final failure. In the second case the record keeps an empty handle
  // and a size of 0 × 0.
  record.ImageHandle = handle.release();
  record.ImageWidth = VeST_GetBitmapWidth(record.ImageHandle);
  record.ImageHeight = VeST_GetBitmapHeight(record.ImageHandle);
}

void CQuonGraphics::Blit(double n) {
  const TImageRecord& image = GetImage(n);
  // A record that never loaded has size 0, so its error box has no area.
  const double x2 = PenX + image.ImageWidth;
  const double y2 = PenY + image.ImageHeight;
  // A missing image and a missing draw context both return 0. In either case ErrorBox is called,
  // and it draws only if a draw is in progress.
  if (VeST_DrawBitmap(image.ImageHandle, Host(), PenX, PenY, x2, y2, 0.0, 0.0) == 0) {
    ErrorBox(PenX, PenY, x2, y2);
  }
}

void CQuonGraphics::BlitList(double n, double list) {
  const TImageRecord& image = GetImage(n);
  const std::int32_t at = ToInt(list);
  // Six consecutive cells starting at index list are read, in this order: source position, size,
  // then destination position.
  const double sourceX = MemoryAt(at);
  const double sourceY = MemoryAt(at + 1);
  const double width = MemoryAt(at + 2);
  const double height = MemoryAt(at + 3);
  const double x = MemoryAt(at + 4);
  const double y = MemoryAt(at + 5);
  // The destination size equals the source size, because Draw copies the region without scaling.
  if (VeST_DrawBitmap(image.ImageHandle, Host(), x, y, x + width, y + height, sourceX, sourceY) ==
      0) {
    ErrorBox(x, y, x + width, y + height);
  }
}

void CQuonGraphics::ErrorBox(double x1, double y1, double x2, double y2) {
  VeST_SetFillColor(Host(), 255, 0, 0, 255);
  // Style 1 fills the box without an outline.
  VeST_DrawRect(Host(), x1, y1, x2, y2, 1);
  VeST_SetFontColor(Host(), 255, 255, 0, 255);
  // Alignment 1 centres "ERROR" in the box.
  VeST_DrawString(Host(), "ERROR", x1, y1, x2, y2, 0, 1);
}
