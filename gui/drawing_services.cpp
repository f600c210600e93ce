// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/drawing_services.h"

#include <strings.h>

#include <algorithm>

#include "gui/service_colour.h"
#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/font_desc.h"
#include "plugin/cvest.h"
#include "plugin/guarded.h"

namespace {

// Runs work on the draw in progress; the neutral answer without one. A
// failure to allocate while drawing is answered like no draw at all.
template <typename Result, typename Work>
Result WhileDrawing(CVeST* host, Result neutral, Work work) noexcept {
  // Both a null host and a host with no draw context in progress return the neutral value, so
  // callers cannot tell these cases apart from a draw that threw. Only while OnDraw has set
  // drawContext does work run at all.
  if (host == nullptr || host->drawContext == nullptr) return neutral;
  return Guarded(neutral, [&] { return work(*host->drawContext); });
}

// The services that only act: 1 once work has run on the draw in progress,
// otherwise 0.
template <typename Work>
std::int32_t Performed(CVeST* host, Work work) noexcept {
  // The neutral value 0 fixes Result as the int that the flag services return, and every work
  // lambda is wrapped to return 1. A call that does nothing, or whose work fails inside Guarded,
  // therefore answers 0.
  return WhileDrawing(host, 0, [&](CDrawContext& context) {
    work(context);
    return 1;
  });
}

// Searches from the back, and compares names with strcasecmp, so "Verdana" and "verdana" find the
// same descriptor. Returns null when no descriptor has that name; the list keeps ownership of
// whatever it returns.
CFontDesc* KnownFont(const CVeST& host, const char* name) noexcept {
  const auto found = std::find_if(host.fonts.rbegin(), host.fonts.rend(), [name](CFontDesc* font) {
    return strcasecmp(font->getName().c_str(), name) == 0;
  });
  return found == host.fonts.rend() ? nullptr : *found;
}

}  // namespace

// The mode is passed to the context as it is, with no range check here.
std::int32_t VeST_SetDrawMode(CVeST* host, std::int32_t mode) noexcept {
  return Performed(host, [&](CDrawContext& context) { context.setDrawMode(mode); });
}

std::int32_t VeST_SetFontColor(CVeST* host, std::int32_t r, std::int32_t g, std::int32_t b,
                               std::int32_t a) noexcept {
  return Performed(host,
                   [&](CDrawContext& context) { context.setFontColor(ServiceColour(r, g, b, a)); });
}

std::int32_t VeST_SetFillColor(CVeST* host, std::int32_t r, std::int32_t g, std::int32_t b,
                               std::int32_t a) noexcept {
  return Performed(host,
                   [&](CDrawContext& context) { context.setFillColor(ServiceColour(r, g, b, a)); });
}

std::int32_t VeST_SetFrameColor(CVeST* host, std::int32_t r, std::int32_t g, std::int32_t b,
                                std::int32_t a) noexcept {
  return Performed(host, [&](CDrawContext& context) {
    context.setFrameColor(ServiceColour(r, g, b, a));
  });
}

// WhileDrawing takes its result type from the neutral 0.0, so the width comes back as a double.
// Without a draw in progress the answer is 0.0.
double VeST_GetStringWidth(CVeST* host, const char* text) noexcept {
  return WhileDrawing(host, 0.0, [&](CDrawContext& context) { return context.getStringWidth(text); });
}

// The context may have no font selected yet; size 0 then means the same as no draw in progress.
std::int32_t VeST_GetFontSize(CVeST* host) noexcept {
  return WhileDrawing(host, 0, [](CDrawContext& context) {
    return context.getFont() == nullptr ? 0 : context.getFont()->getSize();
  });
}

std::int32_t VeST_MoveTo(CVeST* host, double x, double y) noexcept {
  return Performed(host, [&](CDrawContext& context) { context.moveTo({x, y}); });
}

std::int32_t VeST_LineTo(CVeST* host, double x, double y) noexcept {
  return Performed(host, [&](CDrawContext& context) { context.lineTo({x, y}); });
}

// The four values are passed on as one rectangle in the order x1, y1, x2, y2.
std::int32_t VeST_DrawRect(CVeST* host, double x1, double y1, double x2, double y2,
                           std::int32_t style) noexcept {
  return Performed(host, [&](CDrawContext& context) { context.drawRect({x1, y1, x2, y2}, style); });
}

std::int32_t VeST_DrawEllipse(CVeST* host, double x1, double y1, double x2, double y2,
                              std::int32_t style) noexcept {
  return Performed(host,
                   [&](CDrawContext& context) { context.drawEllipse({x1, y1, x2, y2}, style); });
}

// The angles are narrowed from double to float before they reach the context.
std::int32_t VeST_DrawArc(CVeST* host, double x1, double y1, double x2, double y2,
                          double startAngle, double endAngle, std::int32_t style) noexcept {
  return Performed(host, [&](CDrawContext& context) {
    context.drawArc({x1, y1, x2, y2}, static_cast<float>(startAngle), static_cast<float>(endAngle),
                    style);
  });
}

// Forwards to the rectangle variant with antialiasing always on (1). The unnamed opaque byte is
// never read.
std::int32_t VeST_DrawString(CVeST* host, const char* text, double x1, double y1, double x2,
                             double y2, std::uint8_t, std::int32_t align) noexcept {
  return VeST_DrawStringInRect(host, text, x1, y1, x2, y2, align, 1);
}

// A nonzero antialias byte of any value, such as 2 or 255, means true.
std::int32_t VeST_DrawStringAt(CVeST* host, const char* text, double x, double y,
                               std::uint8_t antialias) noexcept {
  return Performed(host, [&](CDrawContext& context) {
    context.drawString(text, CPoint{x, y}, antialias != 0);
  });
}

std::int32_t VeST_DrawStringInRect(CVeST* host, const char* text, double x1, double y1, double x2,
                                   double y2, std::int32_t align, std::uint8_t antialias) noexcept {
  return Performed(host, [&](CDrawContext& context) {
    context.drawString(text, CRect{x1, y1, x2, y2}, align, antialias != 0);
  });
}

std::int32_t VeST_DrawPoint(CVeST* host, double x, double y, std::int32_t r, std::int32_t g,
                            std::int32_t b, std::int32_t a) noexcept {
  return Performed(host, [&](CDrawContext& context) {
    context.drawPoint({x, y}, ServiceColour(r, g, b, a));
  });
}

// The colour read back from the context is written through the four out-pointers by AnswerColour.
std::int32_t VeST_GetPoint(CVeST* host, double x, double y, std::int32_t* r, std::int32_t* g,
                           std::int32_t* b, std::int32_t* a) noexcept {
  return Performed(host, [&](CDrawContext& context) {
    AnswerColour(context.getPoint({x, y}), r, g, b, a);
  });
}

std::int32_t VeST_SetFont(CVeST* host, const char* name, std::int32_t size,
                          std::int32_t style) noexcept {
  // A null name returns 0 before the host is looked at, so it cannot reach strcasecmp or the
  // CFontDesc constructor.
  if (name == nullptr) return 0;
  return Performed(host, [&](CDrawContext& context) {
    // Looking the name up first keeps one descriptor per name: selecting "Arial" and then "arial"
    // reuses the first descriptor instead of adding a second.
    CFontDesc* font = KnownFont(*host, name);
    if (font == nullptr) {
      host->fonts.reserve(host->fonts.size() + 1);  // so the push cannot throw and leak
      // The descriptor is built with zeros, so the size and style passed to setFont are what
      // apply. The plug-in object's list owns the new descriptor from then on.
      font = new CFontDesc(name, 0, 0);
      host->fonts.push_back(font);
    }
    context.setFont(font, size, style);
  });
}
