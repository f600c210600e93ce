// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/rasterizer.h"

#include <algorithm>
#include <cmath>

// The clip is truncated to whole pixels and pinned, so later integer arithmetic stays in range.
CCoverageRasterizer::CCoverageRasterizer(const CRect& clip) noexcept
    : clipLeft_(TruncatedPixel(clip.left)),
      clipTop_(TruncatedPixel(clip.top)),
      clipRight_(TruncatedPixel(clip.right)),
      clipBottom_(TruncatedPixel(clip.bottom)) {}

// Each point is joined to the next and the last to the first, closing the contour; an empty span
// adds no edges.
void CCoverageRasterizer::addContour(std::span<const CPoint> points) {
  for (std::size_t i = 0; i < points.size(); ++i) {
    const CPoint from{PinnedCoordinate(points[i].x), PinnedCoordinate(points[i].y)};
    const CPoint& next = points[(i + 1) % points.size()];
    edges_.push_back({from, {PinnedCoordinate(next.x), PinnedCoordinate(next.y)}});
  }
}

// As the contour is closed, every point is the start of some edge, so the start points alone give
// the bounding box; it is widened to whole pixels and cut to the clip, and its width or height
// comes out zero or negative when the shape misses the clip.
CCoverageRasterizer::Region CCoverageRasterizer::coveredRegion() const noexcept {
  if (edges_.empty()) return {0, 0, 0, 0};
  double minX = edges_[0].from.x, maxX = minX, minY = edges_[0].from.y, maxY = minY;
  for (const Edge& edge : edges_) {
    minX = std::min(minX, edge.from.x);
    maxX = std::max(maxX, edge.from.x);
    minY = std::min(minY, edge.from.y);
    maxY = std::max(maxY, edge.from.y);
  }
  const int left = std::max(clipLeft_, static_cast<int>(std::floor(minX)));
  const int top = std::max(clipTop_, static_cast<int>(std::floor(minY)));
  const int right = std::min(clipRight_, static_cast<int>(std::ceil(maxX)));
  const int bottom = std::min(clipBottom_, static_cast<int>(std::ceil(maxY)));
  return {left, top, right - left, bottom - top};
}

// Clips the edge to the region's rows, then to its columns: what lies left
// of the region still covers the pixels to its right, so it is kept as a
// vertical edge on the left border; what lies right of it covers nothing.
void CCoverageRasterizer::accumulate(const Region& region, CPoint from, CPoint to) {
  // From here on, coordinates are relative to the region's top-left corner.
  from.x -= region.left;
  to.x -= region.left;
  from.y -= region.top;
  to.y -= region.top;
  // Coverage is gathered from each edge's vertical extent, so a horizontal edge adds nothing.
  if (from.y == to.y) return;
  const bool down = from.y < to.y;
  // upper and lower are references into from and to, so the clipping below also changes the
  // endpoints used by the column split.
  CPoint& upper = down ? from : to;
  CPoint& lower = down ? to : from;
  const double height = region.height;
  // Edges wholly above or below the region add nothing.
  if (lower.y <= 0.0 || upper.y >= height) return;
  const double dxdy = (lower.x - upper.x) / (lower.y - upper.y);
  // Slides the endpoint along the edge to row 0: from (0, -2) to (4, 2) the slope is 1, and upper
  // becomes (2, 0).
  if (upper.y < 0.0) {
    upper.x -= upper.y * dxdy;
    upper.y = 0.0;
  }
  if (lower.y > height) {
    lower.x -= (lower.y - height) * dxdy;
    lower.y = height;
  }
  const double width = region.width;
  // An edge crossing x = 0 or x = width strictly is split there, and each half is handled again;
  // an endpoint that lies on a border does not count as a crossing.
  for (const double border : {0.0, width}) {
    if ((from.x < border) != (to.x < border) && from.x != border && to.x != border) {
      const double t = (border - from.x) / (to.x - from.x);
      const CPoint middle{border, from.y + t * (to.y - from.y)};
      // The halves are already relative to the region, so the recursive calls use a region at the
      // origin so that the shift is not applied twice.
      accumulate({0, 0, region.width, region.height}, from, middle);
      accumulate({0, 0, region.width, region.height}, middle, to);
      return;
    }
  }
  accumulateInsideColumns(region, from, to);
}

void CCoverageRasterizer::accumulateInsideColumns(const Region& region, CPoint from, CPoint to) {
  const double width = region.width;
  // Wholly right of the region: covers no pixel inside it.
  if (from.x >= width && to.x >= width) return;
  // Wholly left: squashed onto column 0 so that its vertical extent still counts for the whole
  // row.
  if (from.x <= 0.0 && to.x <= 0.0) {
    from.x = 0.0;
    to.x = 0.0;
  }
  accumulateLine(region, from, to);
}

// The exact area each pixel of a row gains left of the edge, spread so that
// a running sum along the row gives the coverage.
void CCoverageRasterizer::accumulateLine(const Region& region, CPoint from, CPoint to) {
  if (from.y == to.y) return;
  // Downward edges add and upward edges subtract, which records the winding; the swap lets the
  // loop always run from top to bottom.
  const double direction = from.y < to.y ? 1.0 : -1.0;
  if (direction < 0.0) std::swap(from, to);
  const double dxdy = (to.x - from.x) / (to.y - from.y);
  // Two extra cells per row, because contributions can land at column width and width + 1.
  const std::size_t stride = static_cast<std::size_t>(region.width) + 2;
  const int lastRow = std::min(region.height, static_cast<int>(std::ceil(to.y)));
  const double maxX = region.width;
  double x = from.x;
  // Each row the edge passes through gets the part of the edge's height within that row (dy)
  // spread over the columns it crosses.
  for (int y = static_cast<int>(from.y); y < lastRow; ++y) {
    double* row = &cells_[stride * static_cast<std::size_t>(y)];
    const double dy = std::min(y + 1.0, to.y) - std::max(static_cast<double>(y), from.y);
    const double xNext = x + dxdy * dy;
    const double d = dy * direction;
    // Rounding may carry x a hair outside the region; the cells end there.
    const double x0 = std::clamp(std::min(x, xNext), 0.0, maxX);
    const double x1 = std::clamp(std::max(x, xNext), 0.0, maxX);
    const double x0Floor = std::floor(x0);
    const int x0i = static_cast<int>(x0Floor);
    const int x1i = static_cast<int>(std::ceil(x1));
    // The edge stays within one column: its area splits at the midpoint, so for x0 = x1 = 2.25,
    // row[2] gains 0.75 * d and row[3] gains 0.25 * d, and the running sum gives d to every pixel
    // right of the edge.
    if (x1i <= x0i + 1) {
      const double xm = 0.5 * (x0 + x1) - x0Floor;
      row[x0i] += d - d * xm;
      row[x0i + 1] += d * xm;
    } else {
      // The edge spans several columns: s is the height gained per unit of x, a0 and am are the
      // triangles in the first and last columns, and the cells between gain s each; all the
      // amounts added together come to d.
      const double s = 1.0 / (x1 - x0);
      const double x0f = x0 - x0Floor;
      const double a0 = 0.5 * s * (1.0 - x0f) * (1.0 - x0f);
      const double x1f = x1 - std::ceil(x1) + 1.0;
      const double am = 0.5 * s * x1f * x1f;
      row[x0i] += d * a0;
      if (x1i == x0i + 2) {
        row[x0i + 1] += d * (1.0 - a0 - am);
      } else {
        const double a1 = s * (1.5 - x0f);
        row[x0i + 1] += d * (a1 - a0);
        for (int xi = x0i + 2; xi < x1i - 1; ++xi) row[xi] += d * s;
        // The running share after the middle cells, so that the cell before the last takes what
        // remains up to 1 - am.
        const double a2 = a1 + (x1i - x0i - 3) * s;
        row[x1i - 1] += d * (1.0 - a2 - am);
      }
      row[x1i] += d * am;
    }
    x = xNext;
  }
}

// fabs lets either winding direction count, and the cap at 1 keeps overlapping contours from going
// past full; without antialiasing, half coverage is the threshold. Accumulated 0.3 gives 0.3 * 255
// + 0.5 = 77.
int CCoverageRasterizer::coverageByte(double accumulated, bool antialias) noexcept {
  const double coverage = std::min(1.0, std::fabs(accumulated));
  if (!antialias) return coverage >= 0.5 ? 255 : 0;
  return static_cast<int>(coverage * 255.0 + 0.5);
}
