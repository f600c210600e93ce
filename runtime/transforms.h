// SPDX-License-Identifier: GPL-3.0-or-later
// Spectral transforms for effects: a complex FFT of 2 to 32768 points, the
// reordering between its output order and natural order, complex products,
// a windowed MDCT of 32 to 4096 points, and the same operations applied in
// place to script memory.
//
// Complex data is interleaved: real part, then imaginary part.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class CQuonMemory;

// ---- Process-wide tables -------------------------------------------------

inline constexpr int kFftMinLog2 = 1;   // 2 points
inline constexpr int kFftMaxLog2 = 15;  // 32768 points

// Twiddle factors and permutations for every FFT size, built into the
// library (runtime/transform_table_data.cpp, written by the table
// generator from transform_tables_compute.cpp): making them ready costs
// nothing, and pages that no transform reads are never loaded.
struct TTransformTables {
  // T_N for N = 2, 4, ..., 32768, one after another: T_N starts at entry N - 2.
  std::span<const std::int32_t> permutation;
  // Indexed by log2 N: one element of every cycle of T_N longer than one,
  // then 0.
  std::span<const std::int32_t> cycleLeaders[kFftMaxLog2 + 1];
  // Indexed by log2 N, for N >= 16: (cos 2πk/N, sin 2πk/N) for k = 1 .. N/4 - 1
  // when N <= 512 and k = 1 .. N/8 - 1 when N >= 1024.
  std::span<const double> twiddles[kFftMaxLog2 + 1];

  const std::int32_t* Permutation(int points) const noexcept {
    return permutation.data() + (points - 2);
  }
};

// Makes the tables ready (the runtime object's construction does, once per
// process); safe to call from several threads at once.
void InitTransformTables() noexcept;

// The tables.
const TTransformTables& TransformTables() noexcept;

// ---- Complex FFT ----------------------------------------------------------
//
// Forward: natural-order input; position p receives X_f(p), with
// X_k = Σ x_n e^{+2πi nk/N}, f the split-radix output order (for N = 8:
// 0 4 2 6 1 5 7 3). Inverse: position p is read as Z_f(p), the output is
// y_n = Σ Z_k e^{-2πi nk/N} in natural order. Neither scales.

// In place on `points` complex values; any size but 2, 4, ..., 32768 does
// nothing.
void Fft(double* data, int points, bool inverse) noexcept;

// Mode 4: data[k] becomes the old data[T_N[k]], turning a forward transform
// into the usual DFT (e^{-2πi nk/N}) in natural order. Mode 5: data[T_N[k]]
// becomes the old data[k], preparing a natural-order spectrum for the inverse
// transform (which then computes Σ Y_k e^{+2πi nk/N}). Other modes and sizes
// do nothing.
void FftReorder(double* data, int points, int mode) noexcept;

// T_N[index]; 0 for a size or index outside the tables.
std::int32_t PermuteIndex(int points, int index) noexcept;

// ---- Complex products -----------------------------------------------------
//
// `count` complex values, taken in increasing order; nothing unless count is
// even and at least 2.

void ComplexMultiply(double* dest, const double* src, int count) noexcept;
void ComplexProduct(double* dest, const double* a, const double* b, int count) noexcept;
void ComplexMultiplyAdd(double* dest, const double* a, const double* b, int count) noexcept;

// ---- MDCT -----------------------------------------------------------------
//
// With c(n, k) = cos(2π/N (n + 1/2 + N/4)(k + 1/2)):
//   forward  X[k] = s_f Σ_n x[n] c(n, k), k < N/2
//   inverse  y[n] = s_i Σ_k X[k] c(n, k), n < N
// The fast path (N >= 64) has s_f = 4/N, s_i = 1; the direct sums (N = 32, or
// a setup without rotations) have s_f = 1, s_i = 4/N. Either way a forward
// transform followed by an inverse one carries 4/N.

inline constexpr int kMdctMinLog2 = 5;   // 32 points
inline constexpr int kMdctMaxLog2 = 12;  // 4096 points

struct TMdctSetup {
  int size = 0;
  int log2Size = 0;
  // Fast path: N/4 pre-rotations e^{-2πi(j + 1/4)/N}, then N/4 post-rotations
  // e^{-2πi j/N}, as (cos, sin) pairs. Empty: the direct sums are used.
  std::vector<double> rotation;
  double scale = 0.0;  // 4/N
  // w[i] = sin((i + 0.5)π/N), i < N/2; the full window is symmetric.
  std::vector<double> window;
};

// A setup of a power-of-two size from 32 to 4096; null for other sizes or when
// not even the window can be allocated. When only the rotations cannot be
// allocated, the setup computes the direct sums.
std::unique_ptr<TMdctSetup> MdctSetup(int points) noexcept;

// N real inputs to N/2 coefficients; `in` and `out` must not overlap. Works in
// `out` alone, so concurrent transforms of one size are safe.
void MdctForward(const TMdctSetup& setup, const double* in, double* out) noexcept;

// N/2 coefficients to N real outputs; `in` and `out` must not overlap.
void MdctInverse(const TMdctSetup& setup, const double* in, double* out) noexcept;

// out[i] = in[i] w[i], out[N/2 + i] = in[N/2 + i] w[N/2 - 1 - i], i < N/2;
// `in` may equal `out`.
void ApplyWindow(const TMdctSetup& setup, const double* in, double* out) noexcept;

// The process-wide setup of a size from 32 to 4096, made on first use and kept
// for the life of the process; null for other sizes or when allocation failed.
const TMdctSetup* SharedMdctSetup(int points) noexcept;

// ---- Script memory --------------------------------------------------------
//
// Each operation reaches its start cells through MemoryAt once and works on
// that block's consecutive cells. A range that would run past the end of its
// block is left alone entirely: the operation does nothing.

// N = the largest power of two not above size, 16 <= N <= 32768, on N complex
// values from index. Mode 0 forward, 1 inverse, 4 and 5 reorder; other modes
// and sizes do nothing.
void MemoryFft(CQuonMemory& memory, std::int32_t index, std::int32_t size, std::int32_t mode);

// N = the largest power of two not above size, 32 <= N <= 4096. Forward
// (inverse zero in its low 8 bits): the N cells from index, windowed, become
// N/2 coefficients at index; the cells after them are unchanged. Inverse: the
// N/2 coefficients at index become N windowed outputs at index.
void MemoryMdct(CQuonMemory& memory, std::int32_t index, std::int32_t size, std::int32_t inverse);

// Multiplies `count` complex values at dest by those at src, count rounded
// down to an even number.
void MemoryComplexMultiply(CQuonMemory& memory, std::int32_t dest, std::int32_t src,
                           std::int32_t count);
