// SPDX-License-Identifier: GPL-3.0-or-later
// Shapes as signed distance functions (negative inside, in view units),
// turned into anti-aliased coverage. At 1x pixel (i, j) covers the square
// from (i, j) to (i + 1, j + 1), so a shape centred on a 115-unit frame is
// centred at 57.5.
#pragma once

#include <functional>
#include <vector>

#include "canvas.h"

namespace art {

using Shape = std::function<float(float x, float y)>;

struct Point {
  float x = 0, y = 0;
};

Shape Circle(Point centre, float radius);
Shape Ring(Point centre, float inner, float outer);
Shape RoundRect(float left, float top, float right, float bottom, float radius);
// A line of the given width with round ends.
Shape Stroke(Point from, Point to, float width);
// Part of a circle of the given line width, between two angles in degrees
// clockwise from straight up, with round ends.
Shape Arc(Point centre, float radius, float width, float from, float to);
// A convex polygon, corners listed clockwise on screen.
Shape Polygon(std::vector<Point> corners);

Shape Moved(Shape shape, float dx, float dy);
Shape Intersection(Shape a, Shape b);
Shape Difference(Shape a, Shape b);

// Coverage of every pixel of grid: the distance at its centre, in pixels,
// clamped to a pixel.
Mask Rasterise(const Grid& grid, const Shape& shape);

// Point at distance radius from centre in the direction degrees clockwise
// from straight up, the way a knob or a meter needle turns.
Point Polar(Point centre, float radius, float degrees);

}  // namespace art
