// SPDX-License-Identifier: GPL-3.0-or-later
// The comparisons the effect's arithmetic is written with.
#pragma once

#include <cmath>

namespace leveler {

// Numbers are equal when they differ by less than 0.00001; NaN equals nothing.
inline bool Equals(double a, double v) noexcept { return std::fabs(a - v) < 0.00001; }

// The larger (smaller) of a and b: a when it is larger (smaller), otherwise
// b, so with a NaN operand the second one is taken.
inline double Larger(double a, double b) noexcept { return a > b ? a : b; }
inline double Smaller(double a, double b) noexcept { return a < b ? a : b; }

inline double FiniteOrZero(double x) noexcept { return std::isfinite(x) ? x : 0.0; }

}  // namespace leveler
