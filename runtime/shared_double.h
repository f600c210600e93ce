// SPDX-License-Identifier: GPL-3.0-or-later
// A double that the audio, parameter and editor threads share: always read
// and written whole, with no ordering cost on the audio thread.
#pragma once

#include <atomic>

class SharedDouble {
 public:
  SharedDouble(double value = 0.0) noexcept : value_(value) {}  // NOLINT: reads as a double
  SharedDouble(const SharedDouble& other) noexcept : value_(other.load()) {}

  operator double() const noexcept { return load(); }  // NOLINT: reads as a double
  SharedDouble& operator=(double value) noexcept {
    value_.store(value, std::memory_order_relaxed);
    return *this;
  }
  SharedDouble& operator=(const SharedDouble& other) noexcept { return *this = other.load(); }

  double load() const noexcept { return value_.load(std::memory_order_relaxed); }

 private:
  std::atomic<double> value_;
};

static_assert(std::atomic<double>::is_always_lock_free, "shared values must not lock");
