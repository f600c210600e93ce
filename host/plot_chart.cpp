// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/plot_chart.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "gui/toolkit/font_desc.h"

namespace host {
namespace {

const CColor kPlotGround{250, 250, 250, 255};
const CColor kGrid{226, 226, 226, 255};
const CColor kAxis{120, 120, 120, 255};
const CColor kInk{60, 60, 60, 255};
constexpr std::int32_t kTickSize = 11;
constexpr std::int32_t kTitleSize = 12;

// Tick labels get one decimal when the step is below 1 (such as 0.5) and none otherwise. A value
// equal to zero is replaced by a literal 0.0, so -0.0 prints as "0" rather than "-0".
std::string Number(double value, double step) {
  char text[32];
  std::snprintf(text, sizeof text, step < 1.0 ? "%.1f" : "%.0f", value == 0.0 ? 0.0 : value);
  return text;
}

// The multiples of step inside range.
std::vector<double> Ticks(Range range, double step) {
  std::vector<double> ticks;
  // Ticks start at the first multiple of step at or above low. The step*1e-9 slack keeps the top
  // tick when repeated additions land a hair past high, so -60..0 with step 10 gives -60, -50,
  // ..., 0.
  for (double v = std::ceil(range.low / step) * step; v <= range.high + step * 1e-9; v += step) {
    // Accumulated rounding can leave a tiny residue instead of zero; values that close to zero are
    // snapped to exactly 0.
    ticks.push_back(std::fabs(v) < step * 1e-9 ? 0.0 : v);
  }
  return ticks;
}

}  // namespace

double NiceStep(double span, int maxSteps) {
  // The negated test also catches zero, negative and NaN spans, which all return 1.
  if (!(span > 0.0)) return 1.0;
  // power is the power of ten at or below span/maxSteps. For span 2.5 and 12 steps, power is 0.1;
  // 1 and 2 times it give 25 and 12.5 parts, and 5 times gives 5 parts, so the result is 0.5.
  const double power = std::pow(10.0, std::floor(std::log10(span / maxSteps)));
  for (const double factor : {1.0, 2.0, 5.0, 10.0}) {
    if (span / (factor * power) <= maxSteps) return factor * power;
  }
  return 10.0 * power;
}

Chart::Chart(const CRect& area, Range seconds, Range decibels) noexcept
    : area_(area), seconds_(seconds), decibels_(decibels) {}

// Unlike Y, X is not clamped, so seconds outside the range map outside the area.
double Chart::X(double seconds) const noexcept {
  return area_.left + (seconds - seconds_.low) / (seconds_.high - seconds_.low) * area_.getWidth();
}

// Screen y grows downward, so low decibels sit at area_.bottom. With -60..0 dB over 300 pixels,
// -30 dB maps to bottom-150.
double Chart::Y(double decibels) const noexcept {
  const double pinned = std::clamp(decibels, decibels_.low, decibels_.high);
  return area_.bottom -
         (pinned - decibels_.low) / (decibels_.high - decibels_.low) * area_.getHeight();
}

double Chart::SecondsAt(double x) const noexcept {
  return seconds_.low + (x - area_.left) / area_.getWidth() * (seconds_.high - seconds_.low);
}

void Chart::DrawFrame(CDrawContext& context, const std::string& title, bool timeLabels) const {
  context.setFillColor(kPlotGround);
  context.drawRect(area_, kDrawFilled);
  const double dbStep = NiceStep(decibels_.high - decibels_.low, 6);
  for (const double db : Ticks(decibels_, dbStep)) {
    // Flooring to a whole pixel makes each 1-pixel grid rectangle cover exactly one row instead of
    // straddling two.
    const double y = std::floor(Y(db));
    context.setFillColor(kGrid);
    context.drawRect({area_.left, y, area_.right, y + 1.0}, kDrawFilled);
    // dB labels go in a 42-pixel box ending 6 pixels left of the chart, right-aligned and
    // vertically centred on their grid line.
    DrawLabel(context, Number(db, dbStep), {area_.left - 48.0, y - 8.0, area_.left - 6.0, y + 8.0},
              kTickSize, kInk, kRightText);
  }
  const double timeStep = NiceStep(seconds_.high - seconds_.low, 12);
  for (const double t : Ticks(seconds_, timeStep)) {
    const double x = std::floor(X(t));
    context.setFillColor(kGrid);
    context.drawRect({x, area_.top, x + 1.0, area_.bottom}, kDrawFilled);
    // Vertical grid lines are always drawn; only their labels depend on timeLabels.
    if (!timeLabels) continue;
    DrawLabel(context, Number(t, timeStep),
              {x - 30.0, area_.bottom + 4.0, x + 30.0, area_.bottom + 20.0}, kTickSize, kInk,
              kCenterText);
  }
  // The outline is stroked after the grid so it covers grid lines that fall on the chart's edges.
  context.setFrameColor(kAxis);
  context.drawRect(area_, kDrawStroked);
  DrawLabel(context, title, {area_.left, area_.top - 20.0, area_.right, area_.top - 4.0},
            kTitleSize, kInk, kLeftText);
}

void Chart::DrawLine(CDrawContext& context, const CColor& colour,
                     const std::vector<Point>& points) const {
  if (points.empty()) return;
  context.setFrameColor(colour);
  // The polyline is drawn twice, the second pass one pixel lower, which gives the two-pixel width.
  for (const double offset : {0.0, 1.0}) {
    context.moveTo({X(points.front().x), Y(points.front().y) + offset});
    for (const Point& p : points) context.lineTo({X(p.x), Y(p.y) + offset});
  }
}

void DrawLabel(CDrawContext& context, const std::string& text, const CRect& box, std::int32_t size,
               const CColor& colour, std::int32_t align) {
  // A font is created on each call. forget drops this function's own reference once the font has
  // been handed to the context.
  CFontDesc* font = new CFontDesc("Arial", size, kNormalFace);
  context.setFont(font, size, kNormalFace);
  font->forget();
  context.setFontColor(colour);
  context.drawString(text.c_str(), box, align);
}

}  // namespace host
