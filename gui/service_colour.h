// SPDX-License-Identifier: GPL-3.0-or-later
// Colours as the host services take and give them: four integer components
// in, each keeping its low 8 bits, and four optional pointers out.
#pragma once

#include <cstdint>

#include "gui/toolkit/geometry.h"

inline CColor ServiceColour(std::int32_t r, std::int32_t g, std::int32_t b,
                            std::int32_t a) noexcept {
  return {static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(g), static_cast<std::uint8_t>(b),
          static_cast<std::uint8_t>(a)};
}

// Writes the components through the pointers that are not null.
inline void AnswerColour(const CColor& colour, std::int32_t* r, std::int32_t* g, std::int32_t* b,
                         std::int32_t* a) noexcept {
  if (r != nullptr) *r = colour.red;
  if (g != nullptr) *g = colour.green;
  if (b != nullptr) *b = colour.blue;
  if (a != nullptr) *a = colour.alpha;
}
