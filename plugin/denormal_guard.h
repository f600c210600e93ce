// SPDX-License-Identifier: GPL-3.0-or-later
// While a DenormalGuard lives, the calling thread's SSE arithmetic takes
// denormal numbers as zero and gives zero instead of them (DAZ and FTZ).
// Arithmetic on denormals costs many times the normal price: a host's
// input in their range, or a tail decaying into it, would make near
// silence dearer than music. Values of normal size are not affected. The
// thread's own mode comes back when the guard ends.
#pragma once

#if defined(__SSE2__) || defined(_M_X64)
#include <xmmintrin.h>

class DenormalGuard {
 public:
  DenormalGuard() noexcept : saved_(_mm_getcsr()) {
    _mm_setcsr(saved_ | kFlushToZero | kDenormalsAreZero);
  }
  ~DenormalGuard() { _mm_setcsr(saved_); }
  DenormalGuard(const DenormalGuard&) = delete;
  DenormalGuard& operator=(const DenormalGuard&) = delete;

 private:
  static constexpr unsigned kFlushToZero = 0x8000;
  static constexpr unsigned kDenormalsAreZero = 0x0040;
  unsigned saved_;
};
#else
// Other processors keep their own mode.
class DenormalGuard {};
#endif
