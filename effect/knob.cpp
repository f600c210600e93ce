// SPDX-License-Identifier: GPL-3.0-or-later
// A knob of the panel: it follows a vertical drag that began with a press on
// it, and shows its value as one frame of a strip.
#include <cmath>

#include "effect/leveler_math.h"
#include "effect/panel_drawing.h"
#include "effect/quon_effect.h"

namespace {

constexpr int kControlBit = 4;

// A drag starts only from a press on a knob the pointer already rested on,
// so a press that begins elsewhere and slides on does nothing. Answers
// whether the value was written.
bool FollowPointer(const TKnobSpec& spec, const TLevelerPanel& panel, TKnobState& knob,
                   SharedDouble& value) {
  const bool inside =
      leveler::Inside(panel.pointerX, panel.pointerY, spec.x, spec.y, spec.w, spec.h);
  const bool pressed = leveler::Pressed(panel.pointerButtons);
  bool written = false;
  if (!inside) knob.hover = 0;
  if (inside && !pressed) knob.hover = 1;
  if (inside && pressed) {
    if ((ToInt(panel.pointerButtons) & kControlBit) != 0) {
      value = spec.defaultValue;
      written = true;
    }
    if (leveler::Equals(knob.hover, 1)) knob.dragging = 1;
  }
  if (pressed && leveler::Equals(knob.dragging, 1)) {
    value = value + (knob.lastY - panel.pointerY) * spec.sensitivity;
    written = true;
  }
  if (!pressed) knob.dragging = 0;
  knob.lastY = panel.pointerY;
  return written;
}

// Frames 1 to frames - 1 cover the range; frame 0 shows only until the first
// change after an open.
double FrameOffset(const TKnobSpec& spec, double v) {
  const double n =
      v * (1 / (spec.sensitivity * (std::fabs(spec.min - spec.max) / spec.sensitivity))) * 0.999;
  return std::floor((1 - n) + n * spec.frames) * spec.h;
}

}  // namespace

std::optional<double> TQuonEffect::Knob(const TKnobSpec& spec, TKnobState& knob,
                                        SharedDouble& value) {
  bool touched = FollowPointer(spec, panel, knob, value);
  double v = value;
  if (!leveler::Equals(knob.shownValue, v)) {
    v = leveler::Smaller(leveler::Larger(v, spec.min), spec.max);  // NaN becomes min
    value = v;
    knob.frameOffset = FrameOffset(spec, v);
    panel.controlsChanged = 1;
    knob.shownValue = v;
    touched = true;
  }
  leveler::BlitPart(*this, spec.image, 0, knob.frameOffset, spec.w, spec.h, spec.x, spec.y);
  if (!touched) return std::nullopt;
  return v;
}
