// SPDX-License-Identifier: GPL-3.0-or-later
// Filling masks with colour, and the mask operations that shadows, bevels
// and glows are made of.
#pragma once

#include <functional>

#include "canvas.h"
#include "shape.h"

namespace art {

// The colour at a point of the canvas.
using Shader = std::function<Rgba(float x, float y)>;

Shader Solid(Rgba colour);
// From colour `from` at point a to `to` at point b, constant beyond them.
Shader Linear(Point a, Rgba from, Point b, Rgba to);
// From `inner` at the centre to `outer` at radius, constant beyond it.
Shader Radial(Point centre, float radius, Rgba inner, Rgba outer);

// Blends shader through mask, the mask moved by (dx, dy) view units. The
// shader is given view coordinates.
void Paint(Canvas& canvas, const Mask& mask, const Shader& shader, int dx = 0, int dy = 0);
void Fill(Canvas& canvas, const Shape& shape, const Shader& shader);
void Fill(Canvas& canvas, const Shape& shape, Rgba colour);

// Three box passes per axis: close to a Gaussian of the given radius (view
// units, as are the moves below).
Mask Blur(const Mask& mask, int radius);
Mask Shifted(const Mask& mask, int dx, int dy);
Mask Inverted(const Mask& mask);
Mask Multiplied(const Mask& a, const Mask& b);

// A soft shadow of shape, cast by a light from above-left.
void DropShadow(Canvas& canvas, const Shape& shape, int dx, int dy, int blur, Rgba colour);
// The shade a raised rim casts into a recess of the given shape.
void InnerShadow(Canvas& canvas, const Shape& shape, int dx, int dy, int blur, Rgba colour);

}  // namespace art
