// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace shapes {

// Corners run clockwise on screen; a reversed copy cancels coverage inside another contour.
std::vector<CPoint> Rectangle(const CRect& r) {
  return {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
}

// Enough points that the polygon strays less than 1/200 pixel from the curve.
static int SegmentsForFullTurn(double radius) {
  // A chord of angle 2π/n strays about r·π²/(2n²) from the curve; keeping this under 0.005 gives n
  // ≥ π·sqrt(r/0.01). For r = 100 that is 315.
  const double segments = std::numbers::pi * std::sqrt(std::max(radius, 0.0) / 0.01);
  return static_cast<int>(std::clamp(std::ceil(segments), 8.0, 4096.0));
}

std::vector<CPoint> EllipseArc(const CRect& box, double startDegrees, double sweepDegrees) {
  const double rx = box.getWidth() / 2.0;
  const double ry = box.getHeight() / 2.0;
  const CPoint centre{box.left + rx, box.top + ry};
  // Sweeps beyond a full turn get a full turn's count. A quarter sweep at r = 100 takes ceil(315 ×
  // 0.25) = 79 segments, 80 points.
  const double turns = std::min(std::fabs(sweepDegrees) / 360.0, 1.0);
  // At least one segment, so a zero sweep still yields two points.
  const int segments =
      std::max(1, static_cast<int>(std::ceil(SegmentsForFullTurn(std::max(rx, ry)) * turns)));
  std::vector<CPoint> points;
  points.reserve(static_cast<std::size_t>(segments) + 1);
  for (int i = 0; i <= segments; ++i) {
    // The product is a double, so there is no integer division, and the last point lands on start
    // plus sweep.
    const double degrees = startDegrees + sweepDegrees * i / segments;
    const double radians = degrees * std::numbers::pi / 180.0;
    // y grows downward, so rising angles turn clockwise on screen.
    points.push_back({centre.x + rx * std::cos(radians), centre.y + ry * std::sin(radians)});
  }
  return points;
}

std::vector<CPoint> LineBand(const CPoint& from, const CPoint& to, double width) {
  double dx = to.x - from.x;
  double dy = to.y - from.y;
  const double length = std::hypot(dx, dy);
  if (length > 0.0) {
    dx /= length;
    dy /= length;
  } else {
    dx = 1.0;
    dy = 0.0;
  }
  const double h = width / 2.0;
  const CPoint along{dx * h, dy * h};
  const CPoint across{-dy * h, dx * h};
  return {{from.x - along.x + across.x, from.y - along.y + across.y},
          {to.x + along.x + across.x, to.y + along.y + across.y},
          {to.x + along.x - across.x, to.y + along.y - across.y},
          {from.x - along.x - across.x, from.y - along.y - across.y}};
}

// Takes a copy and flips its direction, for the inner contour of a ring.
std::vector<CPoint> Reversed(std::vector<CPoint> points) {
  std::reverse(points.begin(), points.end());
  return points;
}

}  // namespace shapes
