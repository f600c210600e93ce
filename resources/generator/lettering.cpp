// SPDX-License-Identifier: GPL-3.0-or-later
#include "lettering.h"

#include "paint.h"
#include "palette.h"

namespace art {

void Print(Canvas& canvas, const Font& font, std::string_view text, TextStyle style, Point centre,
           Rgba colour) {
  Paint(canvas, font.Centred(canvas, text, style, centre), Solid(colour));
}

void PrintRaised(Canvas& canvas, const Font& font, std::string_view text, TextStyle style,
                 Point centre, Rgba colour) {
  const Mask ink = font.Centred(canvas, text, style, centre);
  Paint(canvas, ink, Solid(WithAlpha(palette::kShadow, 0.55f)), 0, 1);
  Paint(canvas, ink, Solid(WithAlpha(palette::kHighlight, 0.06f)), 0, -1);
  Paint(canvas, ink, Solid(colour));
}

}  // namespace art
