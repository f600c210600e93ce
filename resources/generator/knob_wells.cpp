// SPDX-License-Identifier: GPL-3.0-or-later
#include "knob_wells.h"

#include <string>

#include "dial.h"
#include "lettering.h"
#include "paint.h"
#include "palette.h"

namespace art {

namespace {

// A round hole in the plate: shade under its upper rim, light on its lower lip.
void Recess(Canvas& panel, Point centre, float radius) {
  const Shape hole = Circle(centre, radius);
  // The rim ring straddles the hole's edge and is painted first, so the hole covers its inner half
  // and only the lip outside stays visible.
  Fill(panel, Ring(centre, radius - 0.5f, radius + 1.4f),
       Linear({centre.x, centre.y - radius}, Grey(0, 0.55f), {centre.x, centre.y + radius},
              Grey(1, 0.22f)));
  Fill(panel, hole, Radial(centre, radius, Hex(0x231d19), palette::kRecess));
  InnerShadow(panel, hole, 0, 3, 6, WithAlpha(palette::kShadow, 0.85f));
}

}  // namespace

void PaintKnobWell(Canvas& panel, const Typefaces& type, Point centre, std::string_view name) {
  // Ticks begin at radius 53, just outside this recess of radius 49.
  Recess(panel, centre, 49);
  // Twenty-one ticks in half steps from 0 to 10; even steps are whole values and get a longer,
  // thicker, brighter tick and a number.
  for (int step = 0; step <= 20; ++step) {
    const float value = static_cast<float>(step) / 2;
    const float angle = dial::KnobValueAngle(value);
    const bool whole = step % 2 == 0;
    Fill(panel,
         Stroke(Polar(centre, 53, angle), Polar(centre, whole ? 58.5f : 56, angle),
                whole ? 1.6f : 1.1f),
         WithAlpha(palette::kLegend, whole ? 0.95f : 0.6f));
    if (!whole) continue;
    // step / 2 is integer division, so the printed labels are 0 to 10.
    PrintRaised(panel, type.bold, std::to_string(step / 2), {9, 0}, Polar(centre, 66.5f, angle),
                palette::kLegend);
  }
  // The name sits at y 319 whatever the centre's height, so the well names line up.
  PrintRaised(panel, type.bold, name, {12, 2.2f}, {centre.x, 319}, palette::kLegend);
}

void PaintTrimSocket(Canvas& panel, const Typefaces& type, Point centre, std::string_view name) {
  Recess(panel, centre, 16.5f);
  // Eleven dots for 0 to 10, the end dots larger.
  for (int value = 0; value <= 10; ++value) {
    const float radius = value == 0 || value == 10 ? 1.3f : 0.9f;
    Fill(panel,
         Circle(Polar(centre, 21.5f, dial::KnobValueAngle(static_cast<float>(value))), radius),
         WithAlpha(palette::kLegend, 0.9f));
  }
  PrintRaised(panel, type.bold, name, {8, 1.3f}, {centre.x, centre.y + 27}, palette::kLegend);
}

}  // namespace art
