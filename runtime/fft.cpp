// SPDX-License-Identifier: GPL-3.0-or-later
// Split-radix FFT. The forward transform decimates in frequency: one pass
// over the block leaves the sums for a half-size transform in the first half
// and the twiddled differences for two quarter-size transforms in the last
// two quarters, which are then transformed in turn. The inverse is the mirror
// image in time: the sub-transforms first, the combining pass last. Working
// depth-first keeps each sub-transform in cache once it fits.
#include <cstdint>

#include "runtime/transforms.h"
#include "runtime/transforms_internal.h"

namespace {

constexpr double kHalfSqrt2 = 0.70710678118654752440;  // cos π/4
constexpr double kCosPi8 = 0.92387953251128675613;
constexpr double kSinPi8 = 0.38268343236508977173;

using ::Rotate;
using ::RotateBack;

// Twiddles cheaper than a general product.
struct TUnit {};
struct TEighth {};  // e^{iπ/4}

inline Complex Rotate(Complex v, TUnit) noexcept { return v; }
inline Complex RotateBack(Complex v, TUnit) noexcept { return v; }
inline Complex Rotate(Complex v, TEighth) noexcept { return (v + TimesI(v)) * kHalfSqrt2; }
inline Complex RotateBack(Complex v, TEighth) noexcept { return (v - TimesI(v)) * kHalfSqrt2; }

// One split-radix butterfly on the k-th values a, b, c, d of the four
// quarters, w = e^{2πik/N}.
template <typename Twiddle>
inline void ForwardButterfly(Complex& a, Complex& b, Complex& c, Complex& d, const Twiddle& w) noexcept {
  const Complex difference = a - c;
  const Complex turned = TimesI(b - d);
  a = a + c;
  b = b + d;
  c = Rotate(difference + turned, w);
  d = RotateBack(difference - turned, w);
}

// Its mirror image: joins the half-size result in a, b and the quarter-size
// results in c, d.
template <typename Twiddle>
inline void InverseButterfly(Complex& a, Complex& b, Complex& c, Complex& d, const Twiddle& w) noexcept {
  const Complex p = RotateBack(c, w);
  const Complex r = Rotate(d, w);
  const Complex sum = p + r;
  const Complex turned = TimesI(p - r);
  c = a - sum;
  a = a + sum;
  d = b + turned;
  b = b - turned;
}

// The butterfly at k of a block of 4·quarter values in memory.
template <bool kInverse, typename Twiddle>
inline void ButterflyAt(double* x, int quarter, int k, const Twiddle& w) noexcept {
  double* const pa = x + 2 * k;
  double* const pb = pa + 2 * quarter;
  double* const pc = pb + 2 * quarter;
  double* const pd = pc + 2 * quarter;
  Complex a = LoadComplex(pa);
  Complex b = LoadComplex(pb);
  Complex c = LoadComplex(pc);
  Complex d = LoadComplex(pd);
  if constexpr (kInverse) {
    InverseButterfly(a, b, c, d, w);
  } else {
    ForwardButterfly(a, b, c, d, w);
  }
  StoreComplex(pa, a);
  StoreComplex(pb, b);
  StoreComplex(pc, c);
  StoreComplex(pd, d);
}

// ---- Fixed kernels -------------------------------------------------------
//
// Up to 8 points the values stay in registers; 16 points would not fit, so
// its split pass goes through memory.

inline void Forward2(Complex* r) noexcept {
  const Complex a = r[0];
  r[0] = a + r[1];
  r[1] = a - r[1];
}

inline void Forward4(Complex* r) noexcept {
  ForwardButterfly(r[0], r[1], r[2], r[3], TUnit{});
  Forward2(r);
}

inline void Forward8(Complex* r) noexcept {
  ForwardButterfly(r[0], r[2], r[4], r[6], TUnit{});
  ForwardButterfly(r[1], r[3], r[5], r[7], TEighth{});
  Forward4(r);
  Forward2(r + 4);
  Forward2(r + 6);
}

inline void Inverse4(Complex* r) noexcept {
  Forward2(r);
  InverseButterfly(r[0], r[1], r[2], r[3], TUnit{});
}

inline void Inverse8(Complex* r) noexcept {
  Inverse4(r);
  Forward2(r + 4);
  Forward2(r + 6);
  InverseButterfly(r[0], r[2], r[4], r[6], TUnit{});
  InverseButterfly(r[1], r[3], r[5], r[7], TEighth{});
}

template <int kPoints, void (*Kernel)(Complex*) noexcept>
inline void RunKernel(double* data) noexcept {
  Complex r[kPoints];
  for (int i = 0; i < kPoints; ++i) r[i] = LoadComplex(data + 2 * i);
  Kernel(r);
  for (int i = 0; i < kPoints; ++i) StoreComplex(data + 2 * i, r[i]);
}

constexpr TRotation kRotation16 = MakeRotation(kCosPi8, kSinPi8);
constexpr TRotation kRotation16Mirror = MakeRotation(kSinPi8, kCosPi8);

template <bool kInverse>
inline void SplitPass16(double* x) noexcept {
  ButterflyAt<kInverse>(x, 4, 0, TUnit{});
  ButterflyAt<kInverse>(x, 4, 1, kRotation16);
  ButterflyAt<kInverse>(x, 4, 2, TEighth{});
  ButterflyAt<kInverse>(x, 4, 3, kRotation16Mirror);
}

inline void Forward16(double* x) noexcept {
  SplitPass16<false>(x);
  RunKernel<8, Forward8>(x);
  RunKernel<4, Forward4>(x + 16);
  RunKernel<4, Forward4>(x + 24);
}

inline void Inverse16(double* x) noexcept {
  RunKernel<8, Inverse8>(x);
  RunKernel<4, Inverse4>(x + 16);
  RunKernel<4, Inverse4>(x + 24);
  SplitPass16<true>(x);
}

// ---- Passes of 32 points and more ------------------------------------------

// Calls step at every k of the quarter: k = 0 and k = N/8 need no table,
// and k and N/4 - k share one table entry (e^{2πi(N/4 - k)/N} = s + ic).
template <typename Step>
inline void ForEachTwiddle(int quarter, const double* twiddles, Step step) noexcept {
  step(0, TUnit{});
  step(quarter / 2, TEighth{});
  for (int k = 1; k < quarter / 2; ++k) {
    const double c = twiddles[2 * k - 2];
    const double s = twiddles[2 * k - 1];
    step(k, MakeRotation(c, s));
    step(quarter - k, MakeRotation(s, c));
  }
}

template <bool kInverse>
void Pass(double* x, int points, const double* twiddles) noexcept {
  const int quarter = points / 4;
  ForEachTwiddle(quarter, twiddles, [&](int k, const auto& w) { ButterflyAt<kInverse>(x, quarter, k, w); });
}

void ForwardSplit(double* x, int log2, const TTransformTables& tables) noexcept {
  if (log2 == 4) return Forward16(x);
  if (log2 == 3) return RunKernel<8, Forward8>(x);
  const int points = 1 << log2;
  Pass<false>(x, points, tables.twiddles[log2].data());
  ForwardSplit(x, log2 - 1, tables);
  ForwardSplit(x + points, log2 - 2, tables);
  ForwardSplit(x + points + points / 2, log2 - 2, tables);
}

void InverseSplit(double* x, int log2, const TTransformTables& tables) noexcept {
  if (log2 == 4) return Inverse16(x);
  if (log2 == 3) return RunKernel<8, Inverse8>(x);
  const int points = 1 << log2;
  InverseSplit(x, log2 - 1, tables);
  InverseSplit(x + points, log2 - 2, tables);
  InverseSplit(x + points + points / 2, log2 - 2, tables);
  Pass<true>(x, points, tables.twiddles[log2].data());
}

}  // namespace

void Fft(double* data, int points, bool inverse) noexcept {
  const int log2 = ExactLog2(points, kFftMinLog2, kFftMaxLog2);
  if (log2 < 0) return;
  if (log2 == 1) return RunKernel<2, Forward2>(data);
  if (log2 == 2) return inverse ? RunKernel<4, Inverse4>(data) : RunKernel<4, Forward4>(data);
  const TTransformTables& tables = TransformTables();
  if (inverse) {
    InverseSplit(data, log2, tables);
  } else {
    ForwardSplit(data, log2, tables);
  }
}

// Follows each cycle of the permutation from its leader, so no second array
// is needed.
void FftReorder(double* data, int points, int mode) noexcept {
  const int log2 = ExactLog2(points, kFftMinLog2, kFftMaxLog2);
  if (log2 < 0 || (mode != 4 && mode != 5)) return;
  const TTransformTables& tables = TransformTables();
  const std::int32_t* table = tables.Permutation(points);
  for (const std::int32_t* leader = tables.cycleLeaders[log2].data(); *leader != 0; ++leader) {
    const std::int32_t start = *leader;
    if (mode == 4) {
      const Complex first = LoadComplex(data + 2 * start);
      std::int32_t k = start;
      for (std::int32_t next = table[k]; next != start; k = next, next = table[k]) {
        StoreComplex(data + 2 * k, LoadComplex(data + 2 * next));
      }
      StoreComplex(data + 2 * k, first);
    } else {
      Complex carried = LoadComplex(data + 2 * start);
      for (std::int32_t k = table[start]; k != start; k = table[k]) {
        const Complex displaced = LoadComplex(data + 2 * k);
        StoreComplex(data + 2 * k, carried);
        carried = displaced;
      }
      StoreComplex(data + 2 * start, carried);
    }
  }
}
