// SPDX-License-Identifier: GPL-3.0-or-later
// Contours of the shapes the draw context fills, as closed point lists.
// Angles are in degrees, 0 at three o'clock and growing clockwise on screen.
#pragma once

#include <vector>

#include "gui/toolkit/geometry.h"

namespace shapes {

std::vector<CPoint> Rectangle(const CRect& r);

// Points along the ellipse inscribed in box, from start through sweep
// degrees, both ends included.
std::vector<CPoint> EllipseArc(const CRect& box, double startDegrees, double sweepDegrees);

// A band of the given width along the segment, its ends extended by half
// the width so that a line covers the pixels of both end points.
std::vector<CPoint> LineBand(const CPoint& from, const CPoint& to, double width);

std::vector<CPoint> Reversed(std::vector<CPoint> points);

}  // namespace shapes
