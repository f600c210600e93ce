// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel_base.h"

#include <algorithm>
#include <cmath>

#include "noise.h"
#include "paint.h"
#include "palette.h"

namespace art {

namespace {

// At pixel (x, y) of a plate width x height view units large.
Rgba Anodised(const Grid& plate, int x, int y, int width, int height) {
  const float fx = plate.ViewAt(x) / static_cast<float>(width) - 0.5f;
  const float fy = plate.ViewAt(y) / static_cast<float>(height);
  const Rgba base = Mix(palette::kPanelTop, palette::kPanelBottom, fy);
  const float vignette = 1.0f - 0.35f * fx * fx - 0.12f * (fy - 0.4f) * (fy - 0.4f);
  return Lit(base, vignette * (1.0f + 0.045f * Brushed(x, y, plate.Scale(), 7)));
}

// Walnut: long vertical grain whose stripes wander a little down the cheek;
// the grain is as fine as the pixels.
Rgba Walnut(const Grid& plate, int x, int y) {
  const float wander =
      2.5f * Noise1(static_cast<float>(y) / plate.Scale() / 53.0f, 21) * plate.Scale();
  const float grain = Noise1((static_cast<float>(x) + wander) * 1.7f, 22);
  const float fine = Hash01(x, y / 3, 23);
  const Rgba dark = Hex(0x3a2112), light = Hex(0x7b4a28);
  return Mix(dark, light, 0.25f + 0.55f * grain * grain + 0.1f * fine);
}

// The cheek from view column left.
void Cheek(Canvas& plate, int left) {
  const int height = plate.Height();
  const int from = plate.Pixels(static_cast<float>(left));
  const int to = plate.Pixels(static_cast<float>(left + kCheekWidth));
  for (int y = 0; y < height; ++y) {
    for (int x = from; x < to; ++x) plate.Blend(x, y, Walnut(plate, x, y), 1.0f);
  }
  // Rounded wooden edge: light on the outer face, shade towards the seam.
  const float centre = static_cast<float>(left) + kCheekWidth / 2.0f;
  for (int y = 0; y < height; ++y) {
    for (int x = from; x < to; ++x) {
      const float t = (plate.ViewAt(x) - centre) / (kCheekWidth / 2.0f);
      plate.Blend(x, y, palette::kShadow, 0.45f * t * t);
    }
  }
}

// Blends colour over the whole height of view column `column`.
void Column(Canvas& plate, int column, Rgba colour, float cover) {
  const int from = plate.Pixels(static_cast<float>(column));
  const int to = plate.Pixels(static_cast<float>(column + 1));
  for (int y = 0; y < plate.Height(); ++y) {
    for (int x = from; x < to; ++x) plate.Blend(x, y, colour, cover);
  }
}

// The metal plate's edges beside the cheeks, one view unit wide: shadow on
// the wood, a bright chamfer on the metal.
void Seams(Canvas& plate, int width) {
  const int right = width - kCheekWidth;
  Column(plate, kCheekWidth - 1, palette::kShadow, 0.6f);
  Column(plate, kCheekWidth, palette::kHighlight, 0.16f);
  Column(plate, right - 1, palette::kHighlight, 0.08f);
  Column(plate, right, palette::kShadow, 0.6f);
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

Canvas BarePlate(int width, int height, float scale) {
  Canvas plate(ViewGrid(width, height, scale));
  for (int y = 0; y < plate.Height(); ++y) {
    for (int x = 0; x < plate.Width(); ++x) {
      plate.Blend(x, y, Anodised(plate, x, y, width, height), 1.0f);
    }
  }
  Cheek(plate, 0);
  Cheek(plate, width - kCheekWidth);
  Seams(plate, width);
  // Top left and bottom right: the other corners hold the options button
  // and the build label.
  Screw(plate, {28, 20});
  Screw(plate, {static_cast<float>(width) - 28, static_cast<float>(height) - 20});
  return plate;
}

}  // namespace art
