// SPDX-License-Identifier: GPL-3.0-or-later
// One chart of a picture drawn with the toolkit: a rectangle of the canvas
// that maps seconds across and decibels up, with its grid, tick labels and
// axis title, and the two ways zeft-host draws a series on it.
#pragma once

#include <string>
#include <vector>

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/geometry.h"

namespace host {

struct Range {
  double low = 0.0;
  double high = 1.0;
};

// A round step (1, 2 or 5 times a power of ten) that cuts span into at most
// maxSteps parts.
double NiceStep(double span, int maxSteps);

struct Point {
  double x = 0.0;
  double y = 0.0;
};

class Chart {
 public:
  Chart(const CRect& area, Range seconds, Range decibels) noexcept;

  double X(double seconds) const noexcept;
  // Values beyond the range are pinned to its edge.
  double Y(double decibels) const noexcept;
  double SecondsAt(double x) const noexcept;

  // Background, grid lines with their labels on the left (and, with
  // timeLabels, below), the vertical axis title above the chart.
  void DrawFrame(CDrawContext& context, const std::string& title, bool timeLabels) const;
  // One pixel column per step, filled from the chart's baseline (baseline
  // decibels) to the value at that column; columns where value gives NaN
  // stay empty.
  template <typename ValueAt>
  void FillColumns(CDrawContext& context, const CColor& colour, double baseline,
                   ValueAt value) const {
    context.setFillColor(colour);
    for (double x = area_.left; x < area_.right; x += 1.0) {
      const double v = value(SecondsAt(x + 0.5));
      if (v != v) continue;
      context.drawRect({x, Y(baseline), x + 1.0, Y(v)}, kDrawFilled);
    }
  }
  // A line two pixels wide through the points (seconds, decibels).
  void DrawLine(CDrawContext& context, const CColor& colour,
                const std::vector<Point>& points) const;

 private:
  CRect area_;
  Range seconds_;
  Range decibels_;
};

// Text in the toolkit's sans face; align as CHoriTxtAlign.
void DrawLabel(CDrawContext& context, const std::string& text, const CRect& box, std::int32_t size,
               const CColor& colour, std::int32_t align);

}  // namespace host
