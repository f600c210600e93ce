// SPDX-License-Identifier: GPL-3.0-or-later
// Helpers shared by the transform sources: complex numbers held in two-lane
// vectors, and size checks.
#pragma once

#include <cstdint>

// {re, im} in one 128-bit register (SSE2 on x86-64). Each lane evaluates
// exactly the scalar expression written, so results equal plain double
// arithmetic; the vector type only keeps the pair together.
typedef double Complex __attribute__((vector_size(16)));

// Unaligned on purpose: script memory may start a complex value at any cell.
inline Complex LoadComplex(const double* p) noexcept {
  Complex v;
  __builtin_memcpy(&v, p, sizeof v);
  return v;
}

inline void StoreComplex(double* p, Complex v) noexcept { __builtin_memcpy(p, &v, sizeof v); }

inline Complex Swapped(Complex v) noexcept { return __builtin_shufflevector(v, v, 1, 0); }

// i·v = {-im, re}
inline Complex TimesI(Complex v) noexcept { return __builtin_shufflevector(-v, v, 1, 2); }

// A rotation w = c + is prepared for products: v·w = v·{c, c} + swapped(v)·{-s, s}.
struct TRotation {
  Complex cosines;
  Complex sines;
};

constexpr TRotation MakeRotation(double c, double s) noexcept { return {Complex{c, c}, Complex{-s, s}}; }

inline TRotation MakeRotation(Complex w) noexcept {
  return {__builtin_shufflevector(w, w, 0, 0), __builtin_shufflevector(-w, w, 1, 3)};
}

// v·w
inline Complex Rotate(Complex v, const TRotation& w) noexcept {
  return v * w.cosines + Swapped(v) * w.sines;
}

// v·conj(w)
inline Complex RotateBack(Complex v, const TRotation& w) noexcept {
  return v * w.cosines - Swapped(v) * w.sines;
}

inline Complex Multiply(Complex a, Complex b) noexcept { return Rotate(a, MakeRotation(b)); }

// log2 of n when n is a power of two from 2^minLog2 to 2^maxLog2, else -1.
inline int ExactLog2(std::int64_t n, int minLog2, int maxLog2) noexcept {
  for (int log2 = minLog2; log2 <= maxLog2; ++log2) {
    if (n == std::int64_t{1} << log2) return log2;
  }
  return -1;
}

// log2 of the largest power of two not above n; -1 when n < 1.
inline int FloorLog2(std::int64_t n) noexcept {
  int log2 = -1;
  for (; n > 0; n >>= 1) ++log2;
  return log2;
}
