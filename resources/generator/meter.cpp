// SPDX-License-Identifier: GPL-3.0-or-later
#include "meter.h"

#include <string>

#include "dial.h"
#include "layout.h"
#include "lettering.h"
#include "paint.h"
#include "palette.h"

namespace art {

namespace {

using layout::kPivot;

// Nested outlines in panel units: housing, brass trim, and the window inside it.
const Shape kHousing = RoundRect(68, 6, 332, 178, 9);
const Shape kTrim = RoundRect(78, 14, 322, 158, 6);
const Shape kWindow = RoundRect(80, 16, 320, 156, 4);

// Scale geometry around the pivot: the marks start on the base arc and
// point outwards; the needle's tip reaches into them.
constexpr float kBaseRadius = 104;
constexpr float kMajorLength = 10;
constexpr float kMinorLength = 5.5f;
constexpr float kNumberRadius = 123;
// Marks at or above this are drawn red.
constexpr float kRedFrom = 10;      // dB of gain reduction where the red band starts
constexpr float kCoverRadius = 14;  // the needle starts just outside it

struct Mark {
  float decibels;
  bool numbered;
};

// The spacing follows the needle's scale, not a linear one; each numbered value is a whole number,
// so printing it as an int loses nothing.
constexpr Mark kMarks[] = {{0, true},     {0.5f, false}, {1, true},     {1.5f, false}, {2, true},
                           {2.5f, false}, {3, true},     {3.5f, false}, {4, true},     {5, false},
                           {6, true},     {7, false},    {8, true},     {9, false},    {10, true},
                           {12, false},   {15, true},    {20, true},    {25, false},   {30, true}};

// The mark angle goes through the needle's frame, so each mark sits where the needle strip's frame
// for that reduction points; 0 dB is frame 1, about -48.9 degrees.
float MarkAngle(float decibels) {
  return dial::NeedleAngle(dial::NeedleFrameForReduction(decibels));
}

void Housing(Canvas& panel) {
  DropShadow(panel, kHousing, 0, 4, 8, WithAlpha(palette::kShadow, 0.7f));
  Fill(panel, kHousing, Linear({0, 6}, palette::kHousingTop, {0, 178}, palette::kHousingBottom));
  // The housing minus itself moved down 1.2 leaves a thin band along its top edge, lit as a
  // highlight.
  Fill(panel, Difference(kHousing, Moved(kHousing, 0, 1.2f)),
       WithAlpha(palette::kHighlight, 0.18f));
  // Trim minus window leaves the brass bezel band around the face.
  Fill(panel, Difference(kTrim, kWindow),
       Linear({0, 14}, palette::kBrassLight, {0, 158}, palette::kBrassDark));
}

void Face(Canvas& panel) {
  Fill(panel, kWindow, Radial({200, 112}, 175, palette::kFaceCentre, palette::kFaceEdge));
  InnerShadow(panel, kWindow, 0, 3, 7, WithAlpha(Hex(0x3a2410), 0.75f));
}

void ScaleArcs(Canvas& panel) {
  const float red = MarkAngle(kRedFrom);
  // A thin ink arc runs from 0 to 10 dB, then a thicker red band sits 2 units further out from 10
  // to 30 dB.
  Fill(panel, Arc(kPivot, kBaseRadius, 1.2f, MarkAngle(0), red), palette::kInk);
  Fill(panel, Arc(kPivot, kBaseRadius + 2, 4.5f, red, MarkAngle(30)), palette::kRedZone);
}

void ScaleMarks(Canvas& panel, const Typefaces& type) {
  for (const Mark& mark : kMarks) {
    const float angle = MarkAngle(mark.decibels);
    const Rgba colour = mark.decibels >= kRedFrom ? palette::kRedZone : palette::kInk;
    const float length = mark.numbered ? kMajorLength : kMinorLength;
    const float width = mark.numbered ? 1.5f : 1.0f;
    Fill(panel,
         Stroke(Polar(kPivot, kBaseRadius - 0.5f, angle),
                Polar(kPivot, kBaseRadius + length, angle), width),
         colour);
    if (!mark.numbered) continue;
    const std::string number = std::to_string(static_cast<int>(mark.decibels));
    Print(panel, type.bold, number, {9.5f, 0}, Polar(kPivot, kNumberRadius, angle), colour);
  }
}

void Legends(Canvas& panel, const Typefaces& type) {
  Print(panel, type.bold, "ZEFT", {8, 2.5f}, {292, 145}, WithAlpha(palette::kInk, 0.55f));
  Print(panel, type.bold, "GAIN REDUCTION", {7.5f, 1.2f}, {kPivot.x, 82}, palette::kInk);
  Print(panel, type.regular, "dB", {9, 0.5f}, {kPivot.x, 94}, WithAlpha(palette::kInk, 0.85f));
}

// A faint reflection of the glass over the upper left of the face.
void Glass(Canvas& panel) {
  // The circle's lowest point is at y 82, so the sheen covers only the upper face; its gradient
  // reaches zero at y 80.
  const Shape sheen = Intersection(kWindow, Circle({120, -150}, 232));
  Fill(panel, sheen, Linear({0, 16}, Grey(1, 0.16f), {0, 80}, Grey(1, 0.0f)));
}

// The dark cover over the needle's pivot, rimmed in brass like the window.
void PivotCover(Canvas& panel) {
  // The pivot lies at (200.5, 150.5), so a cover of radius 14 reaches y 164.5, past the window's
  // bottom at 156; clipping to the window keeps both off the housing.
  const Shape rim = Intersection(kWindow, Circle(kPivot, kCoverRadius + 2.2f));
  const Shape cover = Intersection(kWindow, Circle(kPivot, kCoverRadius));
  DropShadow(panel, rim, 0, -1, 4, WithAlpha(Hex(0x3a2410), 0.5f));
  Fill(panel, rim,
       Linear({0, kPivot.y - kCoverRadius}, palette::kBrassLight, {0, 156}, palette::kBrassDark));
  Fill(panel, cover,
       Radial({kPivot.x - 3, kPivot.y - 9}, kCoverRadius + 4, Hex(0x4a403a), Hex(0x16120f)));
}

void LimiterLamp(Canvas& panel, const Typefaces& type) {
  const Point lamp = layout::kLamp;
  Fill(panel, Ring(lamp, 5.3f, 7.4f),
       Linear({lamp.x - 6, lamp.y - 6}, palette::kBrassLight, {lamp.x + 6, lamp.y + 6},
              palette::kBrassDark));
  Fill(panel, Circle(lamp, 5.5f),
       Radial({lamp.x - 1, lamp.y - 1}, 6, Hex(0x5c3b12), Hex(0x1e1308)));
  Fill(panel, Circle({lamp.x - 1.8f, lamp.y - 1.8f}, 1.3f), Grey(1, 0.45f));
  const TextStyle style{7, 1};
  const InkBox ink = type.bold.Ink("LIMIT", style);
  // Centring at 106 plus half the ink width puts the word's left ink edge near x 106, to the right
  // of the lamp.
  PrintRaised(panel, type.bold, "LIMIT", style, {106 + (ink.right - ink.left) / 2, lamp.y},
              palette::kLegend);
}

}  // namespace

void PaintMeter(Canvas& panel, const Typefaces& type) {
  // The order is the stacking order: the glass sheen lies over the scale, and the pivot cover and
  // lamp go on top of both.
  Housing(panel);
  Face(panel);
  ScaleArcs(panel);
  ScaleMarks(panel, type);
  Legends(panel, type);
  Glass(panel);
  PivotCover(panel);
  LimiterLamp(panel, type);
}

}  // namespace art
