// SPDX-License-Identifier: GPL-3.0-or-later
// A check box of the options page: a press on it toggles its option and
// sets the Mode slider to the box's value; a selected box shows a pale
// square.
#include <cmath>

#include "effect/panel_drawing.h"
#include "effect/quon_effect.h"
#include "gui/drawing_services.h"

namespace {

constexpr int kModeSlider = 5;
// Where the chosen mode's name shows: right of the options' names.
constexpr double kModeHintX = 262;

}  // namespace

// A press acts once, when it starts: the pointer must be seen over the box
// without a button before the next press counts.
void TQuonEffect::CheckBox(double x, double y, double size, double value, TCheckBoxState& box,
                           SharedDouble& selected) {
  const bool inside = leveler::Inside(panel.pointerX, panel.pointerY, x, y, size, size);
  const bool pressed = leveler::Pressed(panel.pointerButtons);
  if (!inside) box.hover = 0;
  if (inside && !pressed) box.hover = 1;
  if (inside && pressed && leveler::Equals(box.hover, 1)) {
    selected = 1 - selected;
    box.hover = 0;
    SliderValues[kModeSlider] = value;
    panel.controlsChanged = 1;
    TellGesture(kModeSlider, true, true, true);
    ShowHint(kModeSlider, kModeHintX, y);
  }
  if (leveler::Equals(selected, 0)) return;
  panel.colorR = panel.colorG = 0.9;
  panel.colorB = 1;
  SetFillColor();
  VeST_SetDrawMode(Host(), leveler::kPlainDrawing);
  VeST_DrawRect(Host(), std::floor(x + 2), std::floor(y + 2), std::floor(x + size - 2),
                std::floor(y + size - 2), leveler::kFilled);
}
