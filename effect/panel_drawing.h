// SPDX-License-Identifier: GPL-3.0-or-later
// What the panel's elements share: the description of a knob, and drawing a
// part of an image through the runtime's list of eight memory cells.
#pragma once

#include <cstdint>

#include "effect/leveler_math.h"
#include "runtime/quon.h"

struct TKnobSpec {
  double x, y, w, h;  // the knob's rectangle, also the size of one frame
  double frames;      // frames in the strip, stacked top to bottom
  double min, max;
  double sensitivity;   // value per pixel of vertical drag
  double defaultValue;  // what a press with Control sets
  double image;         // the strip's image number
};

namespace leveler {

// The literal strings the panel draws with (installed by the open hook).
enum Literal : std::int32_t {
  kCourierNew = 10001,
  kArial = 10002,
  kFollowFormat = 10003,
  kRiseFormat = 10004,
  kLabelFont = 10005,
  kFollowText = 190000,
  kRiseText = 190001,
};

// Arguments of the drawing services.
constexpr std::int32_t kFilled = 1;        // shape style
constexpr std::int32_t kPlainDrawing = 0;  // draw modes
constexpr std::int32_t kAntiAliased = 3;

// The part (sourceX, sourceY, w, h) of an image, at its own size at (x, y);
// the list lives in memory cells 0 to 7.
inline void BlitPart(TQuon& runtime, double image, double sourceX, double sourceY, double w,
                     double h, double x, double y) {
  const double list[] = {sourceX, sourceY, w, h, x, y, w, h};
  for (int i = 0; i < 8; ++i) runtime.MemoryAt(i) = list[i];
  runtime.BlitList(image, 0);
}

// A position inside a rectangle, edges included.
inline bool Inside(double x, double y, double left, double top, double w, double h) {
  return left <= x && x <= left + w && top <= y && y <= top + h;
}

// Whether the pointer snapshot holds a press (any button).
inline bool Pressed(double pointerButtons) { return !leveler::Equals(pointerButtons, 0); }

}  // namespace leveler
