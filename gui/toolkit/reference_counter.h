// SPDX-License-Identifier: GPL-3.0-or-later
// Shared toolkit objects (fonts, bitmaps, views, frames) live as long as
// someone holds a reference: made with one, remember() adds one, forget()
// drops one and deletes the object with the last.
#pragma once

#include <atomic>

class CReferenceCounter {
 public:
  CReferenceCounter() = default;
  CReferenceCounter(const CReferenceCounter&) = delete;
  CReferenceCounter& operator=(const CReferenceCounter&) = delete;

  void remember() noexcept { count_.fetch_add(1, std::memory_order_relaxed); }
  void forget() noexcept {
    if (count_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }
  int getNbReference() const noexcept { return count_.load(std::memory_order_relaxed); }

 protected:
  virtual ~CReferenceCounter() = default;

 private:
  std::atomic<int> count_{1};
};

// For std::unique_ptr: drops the reference it holds.
struct CForget {
  void operator()(CReferenceCounter* object) const noexcept { object->forget(); }
};
