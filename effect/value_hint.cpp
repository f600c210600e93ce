// SPDX-License-Identifier: GPL-3.0-or-later
// The value of the control the hand changes, as the host shows it ("6.50",
// "Fat 1"), on a dark plate beside the control: drawn last, over the
// artwork, and only while the hand works or has just let go, so the panel
// at rest is drawn as it always was.
#include "effect/value_hint.h"

#include <algorithm>
#include <string>

#include "effect/panel_drawing.h"
#include "effect/quon_effect.h"
#include "gui/drawing_services.h"

namespace {

constexpr double kFontSize = 13 * 0.85;  // the readout's size
constexpr double kPlatePadding = 3;     // view pixels left and right of the text
// Wide enough to cover the name of a large knob printed below it, which the
// value stands in for while it shows.
constexpr double kPlateMinWidth = 46;
constexpr double kPlateAlpha = 0.85;  // the artwork shows faintly through
// DrawText's box for a line is TextHeight plus this.
constexpr double kLineBoxExtra = 2;

}  // namespace

void TQuonEffect::ShowHint(std::int32_t slider, double centreX, double top) {
  panel.hint = {slider, panel.runTime, centreX, top};
}

void TQuonEffect::DrawValueHint() {
  TValueHint& hint = panel.hint;
  if (hint.slider == 0) return;
  if (panel.runTime - hint.touched >= leveler::kHintMilliseconds) {
    hint.slider = 0;
    return;
  }
  const std::string text = GetParameterDisplay(ParameterOfSlider(hint.slider));
  SelectFont(1, LiteralAt(leveler::kArial), kFontSize);
  const double width = VeST_GetStringWidth(Host(), text.c_str());
  const double left = hint.centreX - 0.5 * width;
  panel.colorR = panel.colorG = panel.colorB = 0;
  panel.colorA = kPlateAlpha;
  SetFillColor();
  VeST_SetDrawMode(Host(), leveler::kAntiAliased);
  const double plateHalf = 0.5 * std::max(width + 2 * kPlatePadding, kPlateMinWidth);
  VeST_DrawRect(Host(), hint.centreX - plateHalf, hint.top, hint.centreX + plateHalf,
                hint.top + TextHeight + kLineBoxExtra, leveler::kFilled);
  panel.colorR = panel.colorG = panel.colorB = panel.colorA = 1;
  SetFontColor();
  PenX = left;
  PenY = hint.top;
  DrawText(text);
}
