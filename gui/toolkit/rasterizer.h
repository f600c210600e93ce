// SPDX-License-Identifier: GPL-3.0-or-later
// Coverage of filled polygons, computed exactly by accumulating each edge's
// signed area into the pixels it crosses: the anti-aliasing of every shape
// the draw context makes. Contours of opposite direction cancel, so a ring is
// an outer contour plus a reversed inner one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "gui/toolkit/geometry.h"

class CCoverageRasterizer {
 public:
  // Only pixels inside clip (whole pixels) are computed.
  explicit CCoverageRasterizer(const CRect& clip) noexcept;

  void addContour(std::span<const CPoint> points);

  // Calls paint(x, y, coverage) for every pixel with coverage 1..255. Plain
  // (not anti-aliased) rendering keeps the pixels at least half covered, at
  // full strength.
  template <class Paint>
  void render(bool antialias, Paint&& paint);

 private:
  struct Edge {
    CPoint from;
    CPoint to;
  };
  struct Region {
    int left, top, width, height;
  };

  Region coveredRegion() const noexcept;
  void accumulate(const Region& region, CPoint from, CPoint to);
  void accumulateInsideColumns(const Region& region, CPoint from, CPoint to);
  void accumulateLine(const Region& region, CPoint from, CPoint to);
  static int coverageByte(double accumulated, bool antialias) noexcept;

  int clipLeft_, clipTop_, clipRight_, clipBottom_;
  std::vector<Edge> edges_;
  std::vector<double> cells_;
};

template <class Paint>
void CCoverageRasterizer::render(bool antialias, Paint&& paint) {
  const Region region = coveredRegion();
  if (region.width <= 0 || region.height <= 0) return;
  const std::size_t stride = static_cast<std::size_t>(region.width) + 2;
  cells_.assign(stride * static_cast<std::size_t>(region.height), 0.0);
  for (const Edge& edge : edges_) accumulate(region, edge.from, edge.to);
  for (int y = 0; y < region.height; ++y) {
    const double* row = &cells_[stride * static_cast<std::size_t>(y)];
    double accumulated = 0.0;
    for (int x = 0; x < region.width; ++x) {
      accumulated += row[x];
      const int coverage = coverageByte(accumulated, antialias);
      if (coverage > 0) paint(region.left + x, region.top + y, coverage);
    }
  }
}
