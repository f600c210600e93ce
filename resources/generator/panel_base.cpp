// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel_base.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "paint.h"
#include "palette.h"

namespace art {

namespace {

Rgba Anodised(int x, int y, int width, int height) {
  const float fx = (static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f;
  const float fy = (static_cast<float>(y) + 0.5f) / static_cast<float>(height);
  const Rgba base = Mix(palette::kPanelTop, palette::kPanelBottom, fy);
  const float vignette = 1.0f - 0.35f * fx * fx - 0.12f * (fy - 0.4f) * (fy - 0.4f);
  return Lit(base, vignette * (1.0f + 0.045f * Brushed(x, y, 7)));
}

// Walnut: long vertical grain whose stripes wander a little down the cheek.
Rgba Walnut(int x, int y) {
  const float wander = 2.5f * Noise1(static_cast<float>(y) / 53.0f, 21);
  const float grain = Noise1((static_cast<float>(x) + wander) * 1.7f, 22);
  const float fine = Hash01(x, y / 3, 23);
  const Rgba dark = Hex(0x3a2112), light = Hex(0x7b4a28);
  return Mix(dark, light, 0.25f + 0.55f * grain * grain + 0.1f * fine);
}

void Cheek(Canvas& plate, int left) {
  const int height = plate.Height();
  for (int y = 0; y < height; ++y) {
    for (int x = left; x < left + kCheekWidth; ++x) plate.Blend(x, y, Walnut(x, y), 1.0f);
  }
  // Rounded wooden edge: light on the outer face, shade towards the seam.
  const float centre = static_cast<float>(left) + kCheekWidth / 2.0f;
  for (int y = 0; y < height; ++y) {
    for (int x = left; x < left + kCheekWidth; ++x) {
      const float t = (static_cast<float>(x) + 0.5f - centre) / (kCheekWidth / 2.0f);
      plate.Blend(x, y, palette::kShadow, 0.45f * t * t);
    }
  }
}

// The metal plate's edges beside the cheeks: shadow on the wood, a bright
// chamfer on the metal.
void Seams(Canvas& plate) {
  const int right = plate.Width() - kCheekWidth;
  for (int y = 0; y < plate.Height(); ++y) {
    plate.Blend(kCheekWidth - 1, y, palette::kShadow, 0.6f);
    plate.Blend(kCheekWidth, y, palette::kHighlight, 0.16f);
    plate.Blend(right - 1, y, palette::kHighlight, 0.08f);
    plate.Blend(right, y, palette::kShadow, 0.6f);
  }
}

// A countersunk cross-head screw holding the plate.
void Screw(Canvas& panel, Point centre) {
  DropShadow(panel, Circle(centre, 5), 0, 1, 2, WithAlpha(palette::kShadow, 0.7f));
  Fill(panel, Circle(centre, 5),
       Radial({centre.x - 1.5f, centre.y - 2}, 7, Grey(0.78f), Grey(0.3f)));
  for (const float degrees : {35.0f, 125.0f}) {
    const Point a = Polar(centre, 3.2f, degrees), b = Polar(centre, 3.2f, degrees + 180);
    Fill(panel, Moved(Stroke(a, b, 1.3f), 0.5f, 0.6f), Grey(1, 0.35f));
    Fill(panel, Stroke(a, b, 1.3f), Grey(0.12f));
  }
}

}  // namespace

Canvas BarePlate(int width, int height) {
  Canvas plate(width, height);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) plate.Blend(x, y, Anodised(x, y, width, height), 1.0f);
  }
  Cheek(plate, 0);
  Cheek(plate, width - kCheekWidth);
  Seams(plate);
  // Top left and bottom right: the other corners hold the options button
  // and the build label.
  Screw(plate, {28, 20});
  Screw(plate, {static_cast<float>(width) - 28, static_cast<float>(height) - 20});
  return plate;
}

}  // namespace art
