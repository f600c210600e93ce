// SPDX-License-Identifier: GPL-3.0-or-later
// MDCT through a DCT-IV of N/2 values: folding the N inputs gives the DCT-IV
// input, and the DCT-IV runs as an N/4-point complex FFT between a pre- and
// a post-rotation. The transform works in its output array, so no buffer is
// shared between calls.
#include <atomic>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>

#include "runtime/transforms.h"
#include "runtime/transforms_internal.h"

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

std::vector<double> HalfWindow(int points) {
  std::vector<double> window(points / 2);
  for (int i = 0; i < points / 2; ++i) window[i] = std::sin((i + 0.5) * std::numbers::pi / points);
  return window;
}

std::vector<double> Rotations(int points) {
  const int quarter = points / 4;
  std::vector<double> rotation(points);
  for (int j = 0; j < quarter; ++j) {
    const double pre = -kTwoPi * (j + 0.25) / points;
    const double post = -kTwoPi * j / points;
    rotation[2 * j] = std::cos(pre);
    rotation[2 * j + 1] = std::sin(pre);
    rotation[2 * quarter + 2 * j] = std::cos(post);
    rotation[2 * quarter + 2 * j + 1] = std::sin(post);
  }
  return rotation;
}

bool HasFastPath(const TMdctSetup& setup) noexcept {
  return setup.rotation.size() == static_cast<std::size_t>(setup.size);
}

// ---- Direct sums -----------------------------------------------------------

double Basis(int points, int n, int k) noexcept {
  return std::cos(kTwoPi / points * (n + 0.5 + points / 4) * (k + 0.5));
}

void DirectForward(const TMdctSetup& setup, const double* in, double* out) noexcept {
  for (int k = 0; k < setup.size / 2; ++k) {
    double sum = 0.0;
    for (int n = 0; n < setup.size; ++n) sum += in[n] * Basis(setup.size, n, k);
    out[k] = sum;
  }
}

void DirectInverse(const TMdctSetup& setup, const double* in, double* out) noexcept {
  for (int n = 0; n < setup.size; ++n) {
    double sum = 0.0;
    for (int k = 0; k < setup.size / 2; ++k) sum += in[k] * Basis(setup.size, n, k);
    out[n] = setup.scale * sum;
  }
}

// ---- Fast path -------------------------------------------------------------

// The DCT-IV input u[m], m < N/2, that has the MDCT of x as its DCT-IV: the
// inputs shifted by N/4, with the ends folded back in.
inline double Folded(const double* x, int points, int m) noexcept {
  const int quarter = points / 4;
  if (m < quarter) return -x[3 * quarter + m] - x[3 * quarter - 1 - m];
  return x[m - quarter] - x[3 * quarter - 1 - m];
}

// dest[k] = scale · Σ_m u(m) cos(2π/N (m + 1/2)(k + 1/2)), k < N/2. With
// z_j = (u[2j] + i u[N/2 - 1 - 2j]) e^{-2πi(j + 1/4)/N} and Z its N/4-point
// DFT (e^{-2πi}), Y_j = Z_j e^{-2πij/N} gives X[2j] = Re Y_j and
// X[N/2 - 1 - 2j] = -Im Y_j.
template <typename Source>
void FastDct4(const TMdctSetup& setup, Source u, double scale, double* dest) noexcept {
  const int half = setup.size / 2;
  const int quarter = setup.size / 4;
  const double* pre = setup.rotation.data();
  const double* post = pre + 2 * quarter;
  // z_j goes where the inverse FFT reads frequency j, so it yields natural order.
  const std::int32_t* order = TransformTables().Permutation(quarter);
  for (int j = 0; j < quarter; ++j) {
    const Complex z{u(2 * j), u(half - 1 - 2 * j)};
    const int position = order[(quarter - j) & (quarter - 1)];
    StoreComplex(dest + 2 * position, Multiply(z, LoadComplex(pre + 2 * j)));
  }
  Fft(dest, quarter, true);
  // Y_j and Y_{N/4 - 1 - j} are written over the storage of Z_j and Z_{N/4 - 1 - j}.
  for (int j = 0; j < quarter / 2; ++j) {
    const int mirror = quarter - 1 - j;
    const Complex y = Multiply(LoadComplex(dest + 2 * j), LoadComplex(post + 2 * j));
    const Complex yMirror = Multiply(LoadComplex(dest + 2 * mirror), LoadComplex(post + 2 * mirror));
    dest[2 * j] = scale * y[0];
    dest[2 * j + 1] = scale * -yMirror[1];
    dest[2 * mirror] = scale * yMirror[0];
    dest[2 * mirror + 1] = scale * -y[1];
  }
}

// The DCT-IV w of the coefficients sits in out[N/4 .. 3N/4); the outputs are
// y[n] = w[n + N/4] for n < N/4, -w[3N/4 - 1 - n] up to 3N/4, -w[n - 3N/4] after.
void Unfold(int points, double* out) noexcept {
  const int quarter = points / 4;
  for (int n = 0; n < quarter; ++n) out[n] = out[n + 2 * quarter];
  for (int n = 3 * quarter; n < points; ++n) out[n] = -out[n - 2 * quarter];
  for (int n = quarter, m = 3 * quarter - 1; n < m; ++n, --m) {
    const double first = out[n];
    out[n] = -out[m];
    out[m] = -first;
  }
}

}  // namespace

std::unique_ptr<TMdctSetup> MdctSetup(int points) noexcept {
  const int log2 = ExactLog2(points, kMdctMinLog2, kMdctMaxLog2);
  if (log2 < 0) return nullptr;
  std::unique_ptr<TMdctSetup> setup(new (std::nothrow) TMdctSetup);
  if (!setup) return nullptr;
  setup->size = points;
  setup->log2Size = log2;
  setup->scale = 4.0 / points;
  try {
    setup->window = HalfWindow(points);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
  // Without the rotations the transforms fall back to the direct sums.
  if (points > 32) {
    try {
      setup->rotation = Rotations(points);
    } catch (const std::bad_alloc&) {
      setup->rotation.clear();
    }
  }
  return setup;
}

void MdctForward(const TMdctSetup& setup, const double* in, double* out) noexcept {
  if (!HasFastPath(setup)) return DirectForward(setup, in, out);
  FastDct4(setup, [&](int m) { return Folded(in, setup.size, m); }, setup.scale, out);
}

void MdctInverse(const TMdctSetup& setup, const double* in, double* out) noexcept {
  if (!HasFastPath(setup)) return DirectInverse(setup, in, out);
  FastDct4(setup, [&](int m) { return in[m]; }, 1.0, out + setup.size / 4);
  Unfold(setup.size, out);
}

void ApplyWindow(const TMdctSetup& setup, const double* in, double* out) noexcept {
  const int half = setup.size / 2;
  const double* window = setup.window.data();
  for (int i = 0; i < half; ++i) {
    out[i] = in[i] * window[i];
    out[half + i] = in[half + i] * window[half - 1 - i];
  }
}

// Made on first use; when two threads race, one setup is kept and the other
// freed, so readers never see a setup being built.
const TMdctSetup* SharedMdctSetup(int points) noexcept {
  static std::atomic<TMdctSetup*> setups[kMdctMaxLog2 + 1];
  const int log2 = ExactLog2(points, kMdctMinLog2, kMdctMaxLog2);
  if (log2 < 0) return nullptr;
  TMdctSetup* setup = setups[log2].load(std::memory_order_acquire);
  if (setup != nullptr) return setup;
  std::unique_ptr<TMdctSetup> fresh = MdctSetup(points);
  if (!fresh) return nullptr;
  if (!setups[log2].compare_exchange_strong(setup, fresh.get(), std::memory_order_acq_rel)) return setup;
  return fresh.release();
}
