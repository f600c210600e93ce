// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel.h"

#include "knob_wells.h"
#include "layout.h"
#include "lettering.h"
#include "meter.h"
#include "paint.h"
#include "palette.h"
#include "panel_base.h"

namespace art {

namespace {

// The name in large bold lettering, with the subtitle smaller beneath it in amber, both at fixed
// points on the plate.
void Name(Canvas& panel, const Typefaces& type) {
  PrintRaised(panel, type.bold, "ZEFT", {24, 7}, {200.5f, 322}, palette::kLegend);
  PrintRaised(panel, type.bold, "LEVELING COMPRESSOR", {7, 1.6f}, {200.5f, 341}, palette::kAmber);
}

}  // namespace

// The ring (radii 7.5–9) overlaps the hole (radius 8), leaving a rim dark above and pale below.
// The hole is filled and then shaded from its top edge. The legend's x moves left by half its ink
// width beyond 13 units: a width of 30 gives centre.x − 28.
void PaintButtonSocket(Canvas& canvas, const Typefaces& type, const char* legend) {
  const Point centre = layout::kOptionsButton;
  const Shape hole = Circle(centre, 8);
  Fill(canvas, Ring(centre, 7.5f, 9),
       Linear({centre.x, centre.y - 8}, Grey(0, 0.5f), {centre.x, centre.y + 8}, Grey(1, 0.2f)));
  Fill(canvas, hole, palette::kRecess);
  InnerShadow(canvas, hole, 0, 2, 3, WithAlpha(palette::kShadow, 0.8f));
  const TextStyle style{7, 1};
  const InkBox ink = type.bold.Ink(legend, style);
  PrintRaised(canvas, type.bold, legend, style,
              {centre.x - 13 - (ink.right - ink.left) / 2, centre.y},
              WithAlpha(palette::kLegend, 0.85f));
}

// Each layer paints over the ones before it, so the plate goes first and the name last.
Canvas DrawPanel(const Typefaces& type, float scale) {
  Canvas panel = BarePlate(layout::kPanelWidth, layout::kPanelHeight, scale);
  PaintMeter(panel, type);
  PaintKnobWell(panel, type, layout::kGainKnob, "GAIN");
  PaintKnobWell(panel, type, layout::kPeakKnob, "PEAK");
  PaintTrimSocket(panel, type, layout::kEmphasisKnob, "EMPHASIS");
  PaintTrimSocket(panel, type, layout::kCompLimKnob, "COMP / LIM");
  PaintButtonSocket(panel, type, "OPTIONS");
  Name(panel, type);
  return panel;
}

}  // namespace art
