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

// Twiddles that need no general product.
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

// ---- Fixed kernels on values held in registers ----------------------------

const TRotation kRotation16 = MakeRotation(kCosPi8, kSinPi8);
const TRotation kRotation16Mirror = MakeRotation(kSinPi8, kCosPi8);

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

inline void Forward16(Complex* r) noexcept {
  ForwardButterfly(r[0], r[4], r[8], r[12], TUnit{});
  ForwardButterfly(r[1], r[5], r[9], r[13], kRotation16);
  ForwardButterfly(r[2], r[6], r[10], r[14], TEighth{});
  ForwardButterfly(r[3], r[7], r[11], r[15], kRotation16Mirror);
  Forward8(r);
  Forward4(r + 8);
  Forward4(r + 12);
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

inline void Inverse16(Complex* r) noexcept {
  Inverse8(r);
  Inverse4(r + 8);
  Inverse4(r + 12);
  InverseButterfly(r[0], r[4], r[8], r[12], TUnit{});
  InverseButterfly(r[1], r[5], r[9], r[13], kRotation16);
  InverseButterfly(r[2], r[6], r[10], r[14], TEighth{});
  InverseButterfly(r[3], r[7], r[11], r[15], kRotation16Mirror);
}

template <int kPoints, void (*Kernel)(Complex*) noexcept>
inline void RunKernel(double* data) noexcept {
  Complex r[kPoints];
  for (int i = 0; i < kPoints; ++i) r[i] = LoadComplex(data + 2 * i);
  Kernel(r);
  for (int i = 0; i < kPoints; ++i) StoreComplex(data + 2 * i, r[i]);
}

// ---- Passes of 32 points and more ------------------------------------------

// Runs Butterfly at every k of the quarter: k = 0 and k = N/8 need no table,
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
  double* const b = x + 2 * quarter;
  double* const c = b + 2 * quarter;
  double* const d = c + 2 * quarter;
  ForEachTwiddle(quarter, twiddles, [&](int k, const auto& w) {
    Complex va = LoadComplex(x + 2 * k);
    Complex vb = LoadComplex(b + 2 * k);
    Complex vc = LoadComplex(c + 2 * k);
    Complex vd = LoadComplex(d + 2 * k);
    if constexpr (kInverse) {
      InverseButterfly(va, vb, vc, vd, w);
    } else {
      ForwardButterfly(va, vb, vc, vd, w);
    }
    StoreComplex(x + 2 * k, va);
    StoreComplex(b + 2 * k, vb);
    StoreComplex(c + 2 * k, vc);
    StoreComplex(d + 2 * k, vd);
  });
}

void ForwardSplit(double* x, int log2, const TTransformTables& tables) noexcept {
  if (log2 == 4) return RunKernel<16, Forward16>(x);
  if (log2 == 3) return RunKernel<8, Forward8>(x);
  const int points = 1 << log2;
  Pass<false>(x, points, tables.twiddles[log2].data());
  ForwardSplit(x, log2 - 1, tables);
  ForwardSplit(x + points, log2 - 2, tables);
  ForwardSplit(x + points + points / 2, log2 - 2, tables);
}

void InverseSplit(double* x, int log2, const TTransformTables& tables) noexcept {
  if (log2 == 4) return RunKernel<16, Inverse16>(x);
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
