// SPDX-License-Identifier: GPL-3.0-or-later
#include "paint.h"

#include <algorithm>
#include <cmath>

namespace art {

// The colour is the same at every point, so the coordinates are ignored.
Shader Solid(Rgba colour) {
  return [=](float, float) { return colour; };
}

// t is the projection of the point onto a→b divided by its squared length, so a and b must differ.
// With a = (0, 44) and b = (0, 300), y = 172 gives t = 0.5.
Shader Linear(Point a, Rgba from, Point b, Rgba to) {
  const float dx = b.x - a.x, dy = b.y - a.y;
  const float length2 = dx * dx + dy * dy;
  return [=](float x, float y) {
    const float t = ((x - a.x) * dx + (y - a.y) * dy) / length2;
    return Mix(from, to, std::clamp(t, 0.0f, 1.0f));
  };
}

// radius must be nonzero; t reaches 1 at radius and is clamped beyond it.
Shader Radial(Point centre, float radius, Rgba inner, Rgba outer) {
  return [=](float x, float y) {
    const float t = std::hypot(x - centre.x, y - centre.y) / radius;
    return Mix(inner, outer, std::clamp(t, 0.0f, 1.0f));
  };
}

// Mask pixel (x, y) lands on canvas pixel (x + moveX, y + moveY), so the mask must share the
// canvas grid. The move is converted from view units to pixels once, so it spans the same view
// distance at every scale. The shader is sampled at the destination pixel.
void Paint(Canvas& canvas, const Mask& mask, const Shader& shader, int dx, int dy) {
  const int moveX = canvas.Pixels(static_cast<float>(dx));
  const int moveY = canvas.Pixels(static_cast<float>(dy));
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      const float cover = mask.At(x, y);
      // Skipping zero cover avoids calling the shader for pixels that will not change.
      if (cover <= 0.0f) continue;
      const int tx = x + moveX, ty = y + moveY;
      canvas.Blend(tx, ty, shader(canvas.ViewAt(tx), canvas.ViewAt(ty)), cover);
    }
  }
}

void Fill(Canvas& canvas, const Shape& shape, const Shader& shader) {
  Paint(canvas, Rasterise(canvas, shape), shader);
}

void Fill(Canvas& canvas, const Shape& shape, Rgba colour) { Fill(canvas, shape, Solid(colour)); }

namespace {

// One running-sum box pass along a line of count values, step apart.
void BoxPass(float* line, int count, int step, int radius, std::vector<float>& scratch) {
  // The values are copied out first because the line is overwritten in place while the running sum
  // still needs the originals.
  scratch.resize(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) scratch[i] = line[i * step];
  const float width = static_cast<float>(2 * radius + 1);
  // Samples outside the line count as 0, so coverage fades toward the edges rather than being held
  // at the border value.
  const auto sample = [&](int i) { return (i < 0 || i >= count) ? 0.0f : scratch[i]; };
  float sum = 0.0f;
  // The sum starts as the window centred on 0, then slides by adding the entering sample and
  // dropping the leaving one. With radius 1, out[i] = (s[i−1] + s[i] + s[i+1]) / 3.
  for (int i = -radius; i <= radius; ++i) sum += sample(i);
  for (int i = 0; i < count; ++i) {
    line[i * step] = sum / width;
    sum += sample(i + radius + 1) - sample(i - radius);
  }
}

}  // namespace

Mask Blur(const Mask& mask, int radius) {
  Mask out = mask;
  // The radius in view units becomes pixels, and half of that is each box's radius. At 1x, radius
  // 8 gives box 4, a window of 9. A zero pixel radius returns an unchanged copy.
  const int pixels = mask.Pixels(static_cast<float>(radius));
  if (pixels <= 0) return out;
  const int box = std::max(1, pixels / 2);
  std::vector<float> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    // Rows use step 1 and columns step Width. This relies on At returning references into one
    // row-major buffer.
    for (int y = 0; y < out.Height(); ++y) BoxPass(&out.At(0, y), out.Width(), 1, box, scratch);
    for (int x = 0; x < out.Width(); ++x) {
      BoxPass(&out.At(x, 0), out.Height(), out.Width(), box, scratch);
    }
  }
  return out;
}

Mask Shifted(const Mask& mask, int dx, int dy) {
  Mask out{Grid(mask)};
  const int moveX = mask.Pixels(static_cast<float>(dx));
  const int moveY = mask.Pixels(static_cast<float>(dy));
  for (int y = 0; y < mask.Height(); ++y) {
    // Each pixel takes its value from (x − moveX, y − moveY), so the content moves by +move.
    for (int x = 0; x < mask.Width(); ++x) out.At(x, y) = mask.At(x - moveX, y - moveY);
  }
  return out;
}

Mask Inverted(const Mask& mask) {
  Mask out(mask);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) out.At(x, y) = 1.0f - out.At(x, y);
  }
  return out;
}

Mask Multiplied(const Mask& a, const Mask& b) {
  Mask out(a);
  for (int y = 0; y < out.Height(); ++y) {
    for (int x = 0; x < out.Width(); ++x) out.At(x, y) *= b.At(x, y);
  }
  return out;
}

void DropShadow(Canvas& canvas, const Shape& shape, int dx, int dy, int blur, Rgba colour) {
  // The shadow is blurred in place; Paint applies the offset.
  const Mask shadow = Blur(Rasterise(canvas, shape), blur);
  Paint(canvas, shadow, Solid(colour), dx, dy);
}

void InnerShadow(Canvas& canvas, const Shape& shape, int dx, int dy, int blur, Rgba colour) {
  const Mask inside = Rasterise(canvas, shape);
  // The outside of the shape is shifted by (dx, dy) and blurred. Multiplying by the inside keeps
  // only the part within the recess. With dy = 2, the area above the top edge slides into the hole
  // and shades just below its upper rim.
  const Mask rim = Blur(Shifted(Inverted(inside), dx, dy), blur);
  Paint(canvas, Multiplied(inside, rim), Solid(colour));
}

}  // namespace art
