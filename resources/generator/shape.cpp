// SPDX-License-Identifier: GPL-3.0-or-later
#include "shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace art {

// The exact distance to the circle, negative inside.
Shape Circle(Point centre, float radius) {
  return [=](float x, float y) { return std::hypot(x - centre.x, y - centre.y) - radius; };
}

Shape Ring(Point centre, float inner, float outer) {
  return [=](float x, float y) {
    const float d = std::hypot(x - centre.x, y - centre.y);
    // Takes the larger of "outside the outer circle" and "inside the hole". With inner 7.5 and
    // outer 9, d = 8 gives max(−1, −0.5) = −0.5, which is inside.
    return std::max(d - outer, inner - d);
  };
}

Shape RoundRect(float left, float top, float right, float bottom, float radius) {
  const float cx = (left + right) / 2, cy = (top + bottom) / 2;
  // The half-extents shrink by radius, and the radius is subtracted back at the end, which rounds
  // the corners. RoundRect(92, 44, 308, 300, 11) has centre (200, 172), hx = 97 and hy = 117.
  const float hx = (right - left) / 2 - radius, hy = (bottom - top) / 2 - radius;
  return [=](float x, float y) {
    const float qx = std::abs(x - cx) - hx, qy = std::abs(y - cy) - hy;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}

Shape Stroke(Point from, Point to, float width) {
  const float dx = to.x - from.x, dy = to.y - from.y;
  // Clamping length2 turns a zero-length stroke into a round dot of diameter width.
  const float length2 = std::max(dx * dx + dy * dy, 1e-12f);
  return [=](float x, float y) {
    const float px = x - from.x, py = y - from.y;
    const float t = std::clamp((px * dx + py * dy) / length2, 0.0f, 1.0f);
    return std::hypot(px - dx * t, py - dy * t) - width / 2;
  };
}

Shape Arc(Point centre, float radius, float width, float from, float to) {
  const Point start = Polar(centre, radius, from), end = Polar(centre, radius, to);
  return [=](float x, float y) {
    const float dx = x - centre.x, dy = y - centre.y;
    // atan2(dx, −dy) measures clockwise from up, within (−180, 180]; a point straight to the right
    // gives 90. An arc therefore needs from ≤ to inside that range.
    const float degrees = static_cast<float>(std::atan2(dx, -dy) * 180.0 / std::numbers::pi);
    // Inside the angular span the distance is taken to the centre circle. Outside it, the distance
    // is to the nearer end point, which gives the round caps.
    if (degrees >= from && degrees <= to) return std::abs(std::hypot(dx, dy) - radius) - width / 2;
    const float toStart = std::hypot(x - start.x, y - start.y);
    const float toEnd = std::hypot(x - end.x, y - end.y);
    return std::min(toStart, toEnd) - width / 2;
  };
}

Shape Polygon(std::vector<Point> corners) {
  return [corners = std::move(corners)](float x, float y) {
    // The distance is the largest signed distance to any edge line, which is exact inside a convex
    // polygon. With no corners, every point counts as inside. Consecutive corners must differ,
    // since length divides.
    float distance = -1e30f;
    for (std::size_t i = 0; i < corners.size(); ++i) {
      const Point a = corners[i], b = corners[(i + 1) % corners.size()];
      const float ex = b.x - a.x, ey = b.y - a.y;
      const float length = std::hypot(ex, ey);
      // With y pointing down, the outward normal of a clockwise edge is (ey, -ex).
      distance = std::max(distance, ((x - a.x) * ey - (y - a.y) * ex) / length);
    }
    return distance;
  };
}

Shape Moved(Shape shape, float dx, float dy) {
  // The shape is sampled at the point moved back, so it appears moved by +(dx, dy).
  return [=](float x, float y) { return shape(x - dx, y - dy); };
}

Shape Intersection(Shape a, Shape b) {
  return [=](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Shape Difference(Shape a, Shape b) {
  // Keeps the inside of a wherever b's inside is not.
  return [=](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Mask Rasterise(const Grid& grid, const Shape& shape) {
  Mask mask(grid);
  for (int y = 0; y < grid.Height(); ++y) {
    for (int x = 0; x < grid.Width(); ++x) {
      // Multiplying by scale turns view-unit distance into pixels. Coverage is 0.5 on the edge, so
      // a distance of −0.25 px gives 0.75, and half a pixel inside gives 1.
      const float distance = shape(grid.ViewAt(x), grid.ViewAt(y)) * grid.Scale();
      mask.At(x, y) = std::clamp(0.5f - distance, 0.0f, 1.0f);
    }
  }
  return mask;
}

Point Polar(Point centre, float radius, float degrees) {
  // x uses sin and y uses −cos, so 0° points up and 90° points right with y down. Polar({0, 0}, 1,
  // 90) gives (1, 0).
  const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
  return {centre.x + radius * static_cast<float>(std::sin(radians)),
          centre.y - radius * static_cast<float>(std::cos(radians))};
}

}  // namespace art
