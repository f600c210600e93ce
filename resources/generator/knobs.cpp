// SPDX-License-Identifier: GPL-3.0-or-later
#include "knobs.h"

#include <cmath>
#include <numbers>

#include "dial.h"
#include "layout.h"
#include "noise.h"
#include "paint.h"
#include "strip.h"

namespace art {

namespace {

// In Bearing's convention, degrees clockwise from straight up, -45 is the upper left.
constexpr float kLightFrom = -45;  // light from the upper left
constexpr double kRadiansPerDegree = std::numbers::pi / 180.0;

// Angle of (x, y) about centre, degrees clockwise from straight up.
float Bearing(Point centre, float x, float y) {
  // Since y grows downward, atan2(dx, -dy) is 0 straight up and 90 straight to the right.
  return static_cast<float>(std::atan2(x - centre.x, centre.y - y) / kRadiansPerDegree);
}

float Facing(float degrees, float towards) {
  // 1 where a surface faces the light, -1 where it faces away.
  return static_cast<float>(std::cos((degrees - towards) * kRadiansPerDegree));
}

// Black anodised skirt whose knurls turn with the knob.
Shader Knurls(Point centre, float degrees) {
  return [=](float x, float y) {
    const float bearing = Bearing(centre, x, y);
    const float light = Facing(bearing, kLightFrom);
    // Forty-eight ridges per turn, one every 7.5 degrees; subtracting the knob angle makes them
    // turn with the knob.
    const float ridge = static_cast<float>(std::cos(48 * (bearing - degrees) * kRadiansPerDegree));
    // The ridge contrast is scaled between 0.5 and 1 by the light, so knurls on the shaded side
    // are fainter.
    return Grey(0.19f + 0.11f * light + 0.07f * ridge * (0.75f + 0.25f * light));
  };
}

// Spun aluminium: fine concentric rings and the two bright lobes that a
// turned surface shows towards and away from the light.
Shader SpunCap(Point centre, float radius) {
  return [=](float x, float y) {
    const float distance = std::hypot(x - centre.x, y - centre.y);
    // The fourth power of the cosine's magnitude narrows the brightness to two lobes, one towards
    // and one away from the light.
    const float lobe = std::pow(std::abs(Facing(Bearing(centre, x, y), kLightFrom)), 4.0f);
    // Bands a third of a unit wide, each shaded by a hash of its index, so the rings come out the
    // same on every run.
    const float rings = Hash01(static_cast<int>(distance * 3), 0, 31) - 0.5f;
    // About +0.71 at the upper-left rim and -0.71 at the lower right, a slight tilt toward the
    // light.
    const float tilt = ((centre.x - x) + (centre.y - y)) / (2 * radius);
    return Grey(0.6f + 0.2f * lobe + 0.04f * rings + 0.06f * tilt);
  };
}

Shader Chamfer(Point centre) {
  return [=](float x, float y) {
    return Grey(0.52f + 0.36f * Facing(Bearing(centre, x, y), kLightFrom));
  };
}

// A cut line: dark, with light caught on its far wall.
void Groove(Canvas& knob, Point from, Point to, float width) {
  // The light stroke, moved 0.8 down and right, goes first; the dark stroke over it leaves only
  // its lower-right edge showing.
  Fill(knob, Moved(Stroke(from, to, width), 0.8f, 0.8f), Grey(0.95f, 0.7f));
  Fill(knob, Stroke(from, to, width), Grey(0.1f));
}

}  // namespace

Canvas BigKnobFrame(float degrees, float scale) {
  const int size = layout::kBigKnobSize;
  const Point centre{size / 2.0f, size / 2.0f};
  Canvas knob(ViewGrid(size, size, scale));
  // Drawn from the bottom up: shadow, knurled skirt, dark rim, chamfer, then the cap, which
  // overlaps the chamfer's inner edge by half a unit.
  DropShadow(knob, Circle(centre, 43), 2, 4, 8, Grey(0, 0.8f));
  Fill(knob, Circle(centre, 43), Knurls(centre, degrees));
  Fill(knob, Ring(centre, 42, 43.5f), Grey(0, 0.35f));
  Fill(knob, Ring(centre, 34, 37), Chamfer(centre));
  Fill(knob, Circle(centre, 34.5f), SpunCap(centre, 34.5f));
  Groove(knob, Polar(centre, 9, degrees), Polar(centre, 30, degrees), 3.2f);
  // The white index sits on the skirt, in line with the groove in the cap.
  Fill(knob, Stroke(Polar(centre, 38, degrees), Polar(centre, 42, degrees), 2.6f), Grey(0.96f));
  return knob;
}

Canvas TrimKnobFrame(float degrees, float scale) {
  const int size = layout::kTrimKnobSize;
  const Point centre{size / 2.0f, size / 2.0f};
  Canvas knob(ViewGrid(size, size, scale));
  DropShadow(knob, Circle(centre, 13.5f), 1, 2, 4, Grey(0, 0.8f));
  Fill(knob, Circle(centre, 13.5f),
       Radial({centre.x - 4, centre.y - 5}, 17, Grey(0.95f), Grey(0.36f)));
  Fill(knob, Ring(centre, 12.6f, 13.6f), Grey(0.15f, 0.5f));
  // The groove crosses the whole cap from degrees+180 to degrees, a slot; the white tick at the
  // rim tells its pointing end.
  Groove(knob, Polar(centre, 8.5f, degrees + 180), Polar(centre, 8.5f, degrees), 2.6f);
  Fill(knob, Stroke(Polar(centre, 10.6f, degrees), Polar(centre, 12.4f, degrees), 2.2f), Grey(1));
  return knob;
}

Canvas BigKnobStrip(float scale) {
  const int frames = layout::kBigKnobFrames;
  // Frame k is passed as is, so frame 0 is drawn one step below the lowest value, as the editor
  // expects.
  return Strip(frames, [&](int k) { return BigKnobFrame(dial::KnobAngle(k, frames), scale); });
}

Canvas TrimKnobStrip(float scale) {
  const int frames = layout::kTrimKnobFrames;
  return Strip(frames, [&](int k) { return TrimKnobFrame(dial::KnobAngle(k, frames), scale); });
}

}  // namespace art
