// SPDX-License-Identifier: GPL-3.0-or-later
#include "options_page.h"

#include <string_view>

#include "layout.h"
#include "lettering.h"
#include "paint.h"
#include "palette.h"
#include "panel.h"
#include "panel_base.h"

namespace art {

namespace {

// kLabelLeft is the view x where each check box label's ink begins. kTop and kBottom bound the
// card vertically.
constexpr float kLabelLeft = 193;
constexpr float kTop = 44, kBottom = 300;

// Order matters: the shadow goes down first so the card covers its own middle. The brass rim then
// shows only in the 4-unit band outside the housing, and the inner shadow is laid over the housing
// last.
void Card(Canvas& page) {
  const Shape outer = RoundRect(92, kTop, 308, kBottom, 11);
  const Shape inner = RoundRect(96, kTop + 4, 304, kBottom - 4, 8);
  DropShadow(page, outer, 0, 4, 8, WithAlpha(palette::kShadow, 0.7f));
  Fill(page, outer, Linear({0, kTop}, palette::kBrassLight, {0, kBottom}, palette::kBrassDark));
  Fill(page, inner, Linear({0, kTop}, palette::kHousingTop, {0, kBottom}, palette::kHousingBottom));
  InnerShadow(page, inner, 0, 3, 6, WithAlpha(palette::kShadow, 0.8f));
}

void Heading(Canvas& page, const Typefaces& type) {
  Print(page, type.bold, "OPTIONS", {17, 4}, {200.5f, 74}, palette::kLegend);
  // A thin brass rule between the heading and the section title.
  Fill(page, Stroke({128, 94}, {273, 94}, 1), WithAlpha(palette::kBrassLight, 0.6f));
  Print(page, type.bold, "SOUND", {8, 2}, {200.5f, 126}, palette::kAmber);
}

// The frame gradient runs dark to light downwards, the reverse of the card's brass.
void CheckBox(Canvas& page, const Typefaces& type, float top, std::string_view label) {
  const float left = layout::kCheckBoxX, size = layout::kCheckBoxSize;
  const Shape frame = RoundRect(left, top, left + size, top + size, 2);
  const Shape well = RoundRect(left + 1, top + 1, left + size - 1, top + size - 1, 1.5f);
  Fill(page, frame, Linear({0, top}, palette::kBrassDark, {0, top + size}, palette::kBrassLight));
  Fill(page, well, Hex(0x0e0b0a));
  InnerShadow(page, well, 0, 1, 2, WithAlpha(palette::kShadow, 0.9f));
  const TextStyle style{12, 0.3f};
  // Every label is centred from the ink of the same reference word rather than its own. All labels
  // therefore share one baseline whether or not they hold digits. If ink.top is -8.6 and
  // ink.bottom is 0, the baseline sits 4.3 below the box middle.
  const InkBox ink = type.regular.Ink("Fat", style);
  // Subtracting word.left makes the label's ink, not its pen origin, start at kLabelLeft.
  const InkBox word = type.regular.Ink(label, style);
  const float middle = top + size / 2;
  // Baseline so that capitals sit centred on the box.
  Paint(page,
        type.regular.Render(page, label, style,
                            {kLabelLeft - word.left, middle - (ink.top + ink.bottom) / 2}),
        Solid(palette::kLegend));
}

void Credits(Canvas& page, const Typefaces& type) {
  Print(page, type.bold, "ZEFT", {13, 4}, {200.5f, 246}, palette::kLegend);
  Print(page, type.regular, "Two-channel leveling compressor", {8.5f, 0.3f}, {200.5f, 264},
        WithAlpha(palette::kLegend, 0.8f));
  Print(page, type.regular, "Sound, design and artwork by ZEFT", {8.5f, 0.3f}, {200.5f, 278},
        WithAlpha(palette::kLegend, 0.6f));
}

}  // namespace

// The bare plate is drawn first and the card over it, then the contents. The socket comes last,
// under the CLOSE legend, in the same place as the panel's options button.
Canvas DrawOptionsPage(const Typefaces& type, float scale) {
  Canvas page = BarePlate(layout::kPanelWidth, layout::kPanelHeight, scale);
  Card(page);
  Heading(page, type);
  constexpr std::string_view kLabels[] = {"Flat", "Fat 1", "Fat 2"};
  // kLabels and layout::kCheckBoxTops are indexed together, so kCheckBoxTops needs at least three
  // entries.
  for (int i = 0; i < 3; ++i) CheckBox(page, type, layout::kCheckBoxTops[i], kLabels[i]);
  Credits(page, type);
  PaintButtonSocket(page, type, "CLOSE");
  return page;
}

// The disc's highlight centre sits up and left of the middle. The triangle's corners are fixed
// numbers listed clockwise, as Polygon needs. Its apex at x = 6 lies on the centre only when size
// is 12.
Canvas DrawOptionsButton(float scale) {
  const int size = layout::kOptionsButtonSize;
  const Point centre{size / 2.0f, size / 2.0f};
  Canvas button(ViewGrid(size, size, scale));
  Fill(button, Circle(centre, 5.7f),
       Radial({centre.x - 1.6f, centre.y - 1.8f}, 7, palette::kBrassLight, palette::kBrassDark));
  Fill(button, Ring(centre, 5.0f, 5.9f), Grey(0, 0.45f));
  Fill(button, Polygon({{3.3f, 4.5f}, {8.7f, 4.5f}, {6, 8.1f}}), Hex(0x2a1d0e));
  return button;
}

}  // namespace art
