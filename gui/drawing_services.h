// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing host services: they draw into the view's draw context while
// the runtime draws (the plug-in object holds it during OnDraw) and answer
// 0, doing nothing, at any other time or without a host handle. Colour
// components keep their low 8 bits; coordinates are view pixels.
#pragma once

#include <cstdint>

class CVeST;

std::int32_t VeST_SetDrawMode(CVeST* host, std::int32_t mode) noexcept;
std::int32_t VeST_SetFontColor(CVeST* host, std::int32_t r, std::int32_t g, std::int32_t b,
                               std::int32_t a) noexcept;
std::int32_t VeST_SetFillColor(CVeST* host, std::int32_t r, std::int32_t g, std::int32_t b,
                               std::int32_t a) noexcept;
std::int32_t VeST_SetFrameColor(CVeST* host, std::int32_t r, std::int32_t g, std::int32_t b,
                                std::int32_t a) noexcept;

// Width of text in the current font; -1 without a font or a text.
double VeST_GetStringWidth(CVeST* host, const char* text) noexcept;
std::int32_t VeST_GetFontSize(CVeST* host) noexcept;

std::int32_t VeST_MoveTo(CVeST* host, double x, double y) noexcept;
std::int32_t VeST_LineTo(CVeST* host, double x, double y) noexcept;
// Style 0 outline, 1 filled, 2 both; corners in either order.
std::int32_t VeST_DrawRect(CVeST* host, double x1, double y1, double x2, double y2,
                           std::int32_t style) noexcept;
std::int32_t VeST_DrawEllipse(CVeST* host, double x1, double y1, double x2, double y2,
                              std::int32_t style) noexcept;
std::int32_t VeST_DrawArc(CVeST* host, double x1, double y1, double x2, double y2,
                          double startAngle, double endAngle, std::int32_t style) noexcept;

// Alignment 0 left, 1 centre, 2 right; the opaque flag changes nothing.
std::int32_t VeST_DrawString(CVeST* host, const char* text, double x1, double y1, double x2,
                             double y2, std::uint8_t opaque, std::int32_t align) noexcept;
std::int32_t VeST_DrawStringAt(CVeST* host, const char* text, double x, double y,
                               std::uint8_t antialias) noexcept;
std::int32_t VeST_DrawStringInRect(CVeST* host, const char* text, double x1, double y1, double x2,
                                   double y2, std::int32_t align, std::uint8_t antialias) noexcept;

std::int32_t VeST_DrawPoint(CVeST* host, double x, double y, std::int32_t r, std::int32_t g,
                            std::int32_t b, std::int32_t a) noexcept;
// Pixels cannot be read back: writes opaque black.
std::int32_t VeST_GetPoint(CVeST* host, double x, double y, std::int32_t* r, std::int32_t* g,
                           std::int32_t* b, std::int32_t* a) noexcept;

// Selects the font name (ignoring case, one descriptor per name in the
// plug-in object's list) at size and style. Unknown names are drawn in a
// stand-in font and still answer 1.
std::int32_t VeST_SetFont(CVeST* host, const char* name, std::int32_t size,
                          std::int32_t style) noexcept;
