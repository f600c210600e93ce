// SPDX-License-Identifier: GPL-3.0-or-later
// A knob of the panel: it follows a vertical drag that began with a press on
// it (ten times more slowly while Shift is held) and the wheel turned over
// it, and shows its value as one frame of a strip.
//
// Only what the hand changes goes to the slider, and a drag is told as one
// gesture (press, values, release): a value that reached the knob from the
// host is shown, never stored back over a newer one nor reported as an edit.
#include <cmath>

#include "effect/leveler_math.h"
#include "effect/panel_drawing.h"
#include "effect/quon_effect.h"
#include "effect/value_hint.h"
#include "plugin/host_services.h"

namespace {

// A fine drag covers a tenth of the distance per pixel: a knob's whole
// range takes 2000 pixels instead of 200 (100 for the trim knobs).
constexpr double kFineDragDivisor = 10;
// One wheel notch is one step of the sliders' 0..10 scale, as the host
// steps them.
constexpr double kWheelStep = 0.1;

// What the pointer did to a knob in one run.
struct TKnobTouch {
  bool began = false;    // a drag starts with this run's press
  bool wrote = false;    // the hand set the value
  bool ended = false;    // the drag's button is released
  bool wheeled = false;  // the wheel turned over the knob
};

bool Held(double bits, std::int32_t bit) { return (ToInt(bits) & bit) != 0; }

// The drag's change for this run's movement. Shift is read at every run,
// so pressing or releasing it mid-drag changes the speed from where the
// knob is.
double DragChange(const TKnobSpec& spec, const TLevelerPanel& panel, const TKnobState& knob) {
  const double change = (knob.lastY - panel.pointerY) * spec.sensitivity;
  return Held(panel.pointerKeys, CQuonMouse::kShiftKey) ? change / kFineDragDivisor : change;
}

// A drag starts only from a press on a knob the pointer already rested on,
// so a press that begins elsewhere and slides on does nothing.
TKnobTouch FollowPointer(const TKnobSpec& spec, const TLevelerPanel& panel, TKnobState& knob,
                         double& value) {
  const bool inside =
      leveler::Inside(panel.pointerX, panel.pointerY, spec.x, spec.y, spec.w, spec.h);
  const bool pressed = leveler::Pressed(panel.pointerButtons);
  const bool wasDragging = leveler::Equals(knob.dragging, 1);
  TKnobTouch touch;
  if (!inside) knob.hover = 0;
  if (inside && !pressed) knob.hover = 1;
  if (inside && pressed) {
    if (Held(panel.pointerButtons, CQuonMouse::kControlKey)) {
      value = spec.defaultValue;
      touch.wrote = true;
    }
    if (leveler::Equals(knob.hover, 1)) knob.dragging = 1;
  }
  if (pressed && leveler::Equals(knob.dragging, 1)) {
    value = value + DragChange(spec, panel, knob);
    touch.wrote = true;
  }
  // The wheel turned while a button is held is dropped: the drag has the knob.
  if (inside && !pressed && !leveler::Equals(panel.pointerWheel, 0)) {
    value = value + panel.pointerWheel * kWheelStep;
    touch.wrote = touch.wheeled = true;
  }
  if (!pressed) knob.dragging = 0;
  knob.lastY = panel.pointerY;
  touch.began = !wasDragging && leveler::Equals(knob.dragging, 1);
  touch.ended = wasDragging && !leveler::Equals(knob.dragging, 1);
  return touch;
}

// Frames 1 to frames - 1 cover the range; frame 0 shows only until the first
// change after an open.
double FrameOffset(const TKnobSpec& spec, double v) {
  const double n =
      v * (1 / (spec.sensitivity * (std::fabs(spec.min - spec.max) / spec.sensitivity))) * 0.999;
  return std::floor((1 - n) + n * spec.frames) * spec.h;
}

}  // namespace

void TQuonEffect::Knob(const TKnobSpec& spec, TKnobState& knob, SharedDouble& value,
                       std::int32_t slider) {
  double v = value;
  const TKnobTouch touch = FollowPointer(spec, panel, knob, v);
  bool pinned = false;  // a value the knob cannot show, put into its range
  if (!leveler::Equals(knob.shownValue, v)) {
    const double shown = leveler::Smaller(leveler::Larger(v, spec.min), spec.max);  // NaN: min
    pinned = !(shown == v);
    v = shown;
    knob.frameOffset = FrameOffset(spec, v);
    panel.controlsChanged = 1;
    knob.shownValue = v;
  }
  // Only what the panel changed is stored, the slider first: the audio
  // thread's control hook copies the slider into the knob's value, which
  // must never go back to what it was before a host's change.
  const bool changed = touch.wrote && SliderValues[slider] != v;
  if (changed || (pinned && !touch.wrote)) SliderValues[slider] = v;
  if (touch.wrote || pinned) value = v;
  if (touch.wheeled) {
    TellWheel(slider, changed);
  } else {
    // A value set with no drag under way (Control on a knob the pointer
    // slid onto while pressed) is a gesture of its own. A gesture of the
    // hand ends the wheel's first, so no two are open on one control.
    const bool alone = changed && !leveler::Equals(knob.dragging, 1);
    if (touch.began || alone) EndWheelGesture();
    TellGesture(slider, touch.began || alone, changed, touch.ended || alone);
  }
  if (touch.wrote || leveler::Equals(knob.dragging, 1)) {
    ShowHint(slider, spec.x + spec.w / 2, spec.y + spec.h + leveler::kHintGap);
  }
  leveler::BlitPart(*this, spec.image, 0, knob.frameOffset, spec.w, spec.h, spec.x, spec.y);
}

void TQuonEffect::TellGesture(std::int32_t slider, bool begin, bool value, bool end) {
  CVeST* const host = Host();
  if (begin) VeST_BeginPanelEdit(host, slider);
  if (value) VeST_PanelEdit(host, slider);
  if (end) VeST_EndPanelEdit(host, slider);
}
