// SPDX-License-Identifier: GPL-3.0-or-later
#include <cstddef>

#include "runtime/transforms.h"
#include "runtime/transforms_internal.h"

namespace {

// Values are taken one at a time in increasing order, so overlapping ranges
// behave as the element-by-element definition says.
template <typename Combine>
void ForEachComplex(int count, Combine combine) noexcept {
  if (count < 2 || count % 2 != 0) return;
  for (std::ptrdiff_t k = 0; k < 2 * std::ptrdiff_t{count}; k += 2) combine(k);
}

}  // namespace

void ComplexMultiply(double* dest, const double* src, int count) noexcept {
  ForEachComplex(count, [&](std::ptrdiff_t k) {
    StoreComplex(dest + k, Multiply(LoadComplex(dest + k), LoadComplex(src + k)));
  });
}

void ComplexProduct(double* dest, const double* a, const double* b, int count) noexcept {
  ForEachComplex(count, [&](std::ptrdiff_t k) {
    StoreComplex(dest + k, Multiply(LoadComplex(a + k), LoadComplex(b + k)));
  });
}

void ComplexMultiplyAdd(double* dest, const double* a, const double* b, int count) noexcept {
  ForEachComplex(count, [&](std::ptrdiff_t k) {
    StoreComplex(dest + k, LoadComplex(dest + k) + Multiply(LoadComplex(a + k), LoadComplex(b + k)));
  });
}
