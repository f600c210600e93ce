// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/quon_fonts.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gui/drawing_services.h"

namespace {

// The whole part of a font size, pinned to the 32-bit range.
std::int32_t WholePart(double size) noexcept {
  constexpr double kLargest = std::numeric_limits<std::int32_t>::max();
  if (std::isnan(size)) return 0;
  return static_cast<std::int32_t>(std::clamp(size, -kLargest, kLargest));
}

}  // namespace

void CQuonFonts::SelectFont(std::int32_t slot, const std::string& name, double size) {
  TFontRecord& record = FontSlots[slot];
  record.FontName = name;
  record.FontSize = size;
  record.FontFlags = 0;
  TextHeight = size / 0.85;
  if (VeST_SetFont(Host(), name.c_str(), WholePart(size), 0) == 0) {
    VeST_SetFont(Host(), "verdana", WholePart(size), 0);
  }
}
