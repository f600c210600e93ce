// SPDX-License-Identifier: GPL-3.0-or-later
// Legends on the artwork: text centred on a point, printed flat or with the
// faint light and shade of ink on a textured surface.
#pragma once

#include <string_view>

#include "canvas.h"
#include "text.h"

namespace art {

void Print(Canvas& canvas, const Font& font, std::string_view text, TextStyle style, Point centre,
           Rgba colour);
// Printed, with a dark edge below and a faint catch light above, so the
// legend reads on dark metal.
void PrintRaised(Canvas& canvas, const Font& font, std::string_view text, TextStyle style,
                 Point centre, Rgba colour);

}  // namespace art
