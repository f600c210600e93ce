// SPDX-License-Identifier: GPL-3.0-or-later
#include "needle.h"

#include "dial.h"
#include "layout.h"
#include "paint.h"
#include "strip.h"

namespace art {

namespace {

// From the edge of the pivot cover to just inside the long scale marks.
constexpr float kFrom = 14, kTo = 112;
// The needle tapers from 2.6 units at the pivot cover to 0.9 at the tip.
constexpr float kBaseWidth = 2.6f, kTipWidth = 0.9f;

Shape NeedleShape(float degrees) {
  const Point pivot = layout::kPivotInFrame;
  // A unit vector at right angles to the needle, used to offset its two sides.
  const Point across = Polar({0, 0}, 1, degrees + 90);
  const auto side = [&](float radius, float offset) {
    const Point p = Polar(pivot, radius, degrees);
    return Point{p.x + across.x * offset, p.y + across.y * offset};
  };
  // Four corners taken in order round the outline: one side out to the tip, back down the other.
  return Polygon({side(kFrom, -kBaseWidth / 2), side(kTo, -kTipWidth / 2), side(kTo, kTipWidth / 2),
                  side(kFrom, kBaseWidth / 2)});
}

}  // namespace

Canvas NeedleFrame(float degrees, float scale) {
  // Drawn in the frame's own coordinates about kPivotInFrame, since the editor places the frame at
  // kNeedleLeftTop.
  Canvas frame(ViewGrid(layout::kNeedleWidth, layout::kNeedleHeight, scale));
  const Shape needle = NeedleShape(degrees);
  DropShadow(frame, needle, 2, 3, 3, Grey(0.12f, 0.35f));
  Fill(frame, needle, Hex(0x1a1411));
  return frame;
}

Canvas NeedleStrip(float scale) {
  return Strip(layout::kNeedleFrames, [&](int k) {
    // Frame k is drawn at NeedleAngle(k), from -50 degrees for frame 0 to +50 for frame 89,
    // matching what MarkAngle assumes for the scale.
    return NeedleFrame(dial::NeedleAngle(static_cast<float>(k)), scale);
  });
}

}  // namespace art
