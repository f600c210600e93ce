// SPDX-License-Identifier: GPL-3.0-or-later
// The drawing section: every run redraws the whole panel, back to front, and
// the knobs, check boxes and options button take the mouse as they are
// drawn.
#include <cmath>
#include <cstdint>

#include "effect/leveler_math.h"
#include "effect/panel_drawing.h"
#include "effect/quon_effect.h"
#include "gui/drawing_services.h"

namespace {

enum Image { kPanel = 0, kBigKnob = 1, kTrimKnob = 2, kNeedles = 3, kOptionsPage = 4, kButton = 5 };

using leveler::kArial;
using leveler::kCourierNew;
using leveler::kFollowFormat;
using leveler::kFollowText;
using leveler::kLabelFont;
using leveler::kRiseFormat;
using leveler::kRiseText;

// What the readout shows for a held gain of 0 or below: a detector driven
// beyond what a double holds leaves a gain of 0, which has no level in dB.
constexpr const char* kNoReadingText = "-inf";

constexpr double kNeedleWidth = 232;
constexpr double kNeedleHeight = 148;

// Runs of the drawing section the readout holds its lowest gain before it
// starts to rise, and the factor it rises by in each run after that.
constexpr double kHoldRuns = 20;
constexpr double kHoldRise = 1.05;

struct KnobPlacement {
  TKnobSpec spec;
  int slider;
  SharedDouble TLevelerControls::*value;
};

// In drawing order, which is also the order of TLevelerPanel::knobs.
const KnobPlacement kKnobs[] = {
    {{37, 192, 115, 115, 100, 0, 10, 0.05, 0, kBigKnob}, 2, &TLevelerControls::panelGain},
    {{248, 192, 115, 115, 100, 0, 10, 0.05, 0, kBigKnob}, 1, &TLevelerControls::panelPeak},
    {{184, 252, 35, 35, 50, 0, 10, 0.1, 5, kTrimKnob}, 3, &TLevelerControls::panelCompLim},
    {{184, 183, 35, 35, 50, 0, 10, 0.1, 10, kTrimKnob}, 4, &TLevelerControls::panelEmphasis},
};

struct BoxPlacement {
  double y;
  double value;
  SharedDouble TLevelerControls::*selected;
};

constexpr double kBoxX = 169;
constexpr double kBoxSize = 14;
const BoxPlacement kBoxes[] = {
    {151, 0, &TLevelerControls::flatOn},
    {173, 1, &TLevelerControls::fat1On},
    {195, 2, &TLevelerControls::fat2On},
};

// The options button; unlike the knobs and boxes its edges do not count.
constexpr double kButtonLeft = 375, kButtonTop = 15, kButtonRight = 387, kButtonBottom = 27;

}  // namespace

void TQuonEffect::DoGfx() {
  panel.pointerButtons = MouseButtons;
  panel.pointerX = MouseX;
  panel.pointerY = MouseY;
  panel.pointerKeys = MouseKeys;
  panel.pointerWheel = MouseWheel;
  MouseWheel = 0;
  panel.runTime = Now();
  panel.colorR = panel.colorG = panel.colorB = 0;
  panel.colorA = 1;
  PenX = PenY = 0;
  SelectFont(0, LiteralAt(kCourierNew), 13 * 0.85);
  Blit(kPanel);
  SelectFont(1, LiteralAt(kArial), 13 * 0.85);
  DrawNeedle();
  DrawReadout();
  DrawKnobs();
  // The settings follow through the one path every slider change takes:
  // at once while nothing processes, else at the audio thread's next block.
  if (!leveler::Equals(panel.controlsChanged, 0)) {
    SliderChanged();
    panel.controlsChanged = 0;
  }
  DrawLamp();
  DrawOptionsPage();
  OptionsButton();
  DrawBuildLabel();
  DrawValueHint();
}

bool TQuonEffect::DoWheelTarget(double x, double y) {
  if (!leveler::Equals(panel.optionsOpen, 0)) return false;
  for (const KnobPlacement& knob : kKnobs) {
    if (leveler::Inside(x, y, knob.spec.x, knob.spec.y, knob.spec.w, knob.spec.h)) return true;
  }
  return false;
}

// The needle eases towards the gain reduction once per run; frames 1 (no
// reduction) to 89 of the strip cover the scale.
void TQuonEffect::DrawNeedle() {
  const double reduction = 1 - state.meterGain;
  panel.meterLevel =
      (reduction * reduction - panel.meterLevel) * setup.meterSmoothing + panel.meterLevel;
  const double d = std::sqrt(std::fabs(panel.meterLevel));
  const double sourceY = std::floor(1 - d + d * 89) * kNeedleHeight;
  leveler::BlitPart(*this, kNeedles, 0, sourceY, kNeedleWidth, kNeedleHeight,
                    setup.meterPivotX - 116, setup.meterPivotY - 130);
}

// The lowest gain reached, in dB: it follows the gain down at once, holds
// for 20 runs once the gain is above it, then rises 5 % per run until it
// meets the gain again.
void TQuonEffect::DrawReadout() {
  panel.colorR = panel.colorG = panel.colorB = 0.4;
  const double meterGain = state.meterGain;
  if (meterGain > setup.meterHold + 0.001) {
    panel.holdCount = panel.holdCount + 1;
    if (panel.holdCount > kHoldRuns) {
      // A held gain of 0 or below cannot rise by a factor: it meets the gain.
      setup.meterHold = setup.meterHold > 0 ? setup.meterHold * kHoldRise : meterGain;
      ShowReadout(kRiseText, kRiseFormat);
    }
  } else {
    // A gain that is not a number leaves the held value alone.
    setup.meterHold = leveler::Smaller(meterGain, setup.meterHold);
    ShowReadout(kFollowText, kFollowFormat);
    panel.holdCount = 0;
  }
  const std::string& text = LiteralAt(ToInt(panel.readoutString));
  const double width = VeST_GetStringWidth(Host(), text.c_str());
  PenX = setup.meterPivotX - 0.5 * width;
  PenY = setup.meterPivotY - 45;
  SetFontColor();
  VeST_SetDrawMode(Host(), leveler::kAntiAliased);
  DrawText(text);
}

void TQuonEffect::ShowReadout(double dest, double format) {
  const double held = setup.meterHold;
  if (held > 0) {
    panel.readoutString = FormatString(dest, format, {20 * std::log10(held)});
  } else {
    SetLiteral(ToInt(dest), kNoReadingText);
    panel.readoutString = dest;
  }
}

// A knob's value goes to its slider only when the hand changed it, so a
// host's change on another thread is not overwritten with the panel's older
// copy.
void TQuonEffect::DrawKnobs() {
  for (std::size_t i = 0; i < std::size(kKnobs); ++i) {
    const KnobPlacement& knob = kKnobs[i];
    Knob(knob.spec, panel.knobs[i], controls.*knob.value, knob.slider);
  }
}

// Dark while the ceiling leaves the output alone, brighter the more it
// divides the output.
void TQuonEffect::DrawLamp() {
  panel.colorR = panel.colorG = 1;
  panel.colorB = 0;
  panel.colorA = std::sqrt(std::fabs(1 - 1 / state.ceiling));
  SetFillColor();
  VeST_SetDrawMode(Host(), leveler::kAntiAliased);
  VeST_DrawEllipse(Host(), 90, 160, 99, 169, leveler::kFilled);
}

// The page covers everything drawn so far; the knobs beneath still take the
// mouse.
void TQuonEffect::DrawOptionsPage() {
  panel.colorR = panel.colorG = panel.colorB = panel.colorA = 1;
  if (leveler::Equals(panel.optionsOpen, 0)) return;
  PenX = PenY = 0;
  Blit(kOptionsPage);
  for (std::size_t i = 0; i < std::size(kBoxes); ++i) {
    const BoxPlacement& box = kBoxes[i];
    CheckBox(kBoxX, box.y, kBoxSize, box.value, panel.boxes[i], controls.*box.selected);
  }
}

// One press opens or closes the page; the latch clears once the pointer is
// seen over the button with no button held. The page follows from the next
// run, as it was drawn before the button.
void TQuonEffect::OptionsButton() {
  const bool inside = kButtonLeft < panel.pointerX && panel.pointerX < kButtonRight &&
                      kButtonTop < panel.pointerY && panel.pointerY < kButtonBottom;
  if (inside && !leveler::Pressed(panel.pointerButtons)) panel.optionsLatch = 0;
  if (inside && leveler::Pressed(panel.pointerButtons) && leveler::Equals(panel.optionsLatch, 0)) {
    panel.optionsLatch = 1;
    panel.optionsOpen = 1 - panel.optionsOpen;
  }
  PenX = kButtonLeft;
  PenY = kButtonTop;
  Blit(kButton);
}

void TQuonEffect::DrawBuildLabel() {
  PenX = 15;
  PenY = 335;
  panel.colorR = panel.colorG = panel.colorB = 1;
  panel.colorA = 0.2;
  SelectFont(1, LiteralAt(kLabelFont), 12 * 0.85);
  SetFontColor();
  VeST_SetDrawMode(Host(), leveler::kAntiAliased);
  DrawText(LiteralAt(ToInt(setup.buildLabel)));
}

void TQuonEffect::SetFillColor() {
  VeST_SetFillColor(Host(), ColorByte(panel.colorR), ColorByte(panel.colorG),
                    ColorByte(panel.colorB), ColorByte(panel.colorA));
}

void TQuonEffect::SetFontColor() {
  VeST_SetFontColor(Host(), ColorByte(panel.colorR), ColorByte(panel.colorG),
                    ColorByte(panel.colorB), ColorByte(panel.colorA));
}
