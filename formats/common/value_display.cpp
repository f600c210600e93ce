// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/common/value_display.h"

#include "plugin/zeft_plugin.h"

namespace formats {

// The second instance exists only if TextFor ever succeeded in making it, so only then is it
// closed.
ValueDisplay::~ValueDisplay() {
  if (probe_ != nullptr) probe_->dispatcher(probe_, effClose, 0, 0, nullptr, 0.0f);
}

std::string ValueDisplay::TextFor(int index, float value) {
  const std::lock_guard<std::mutex> lock(mutex_);
  if (probe_ == nullptr) {
    // It is made on first use, under the lock; if making it fails, probe_ stays null and the next
    // call tries again.
    probe_ = CreateZeftPlugin(callback_);
    if (probe_ == nullptr) return {};
    probe_->dispatcher(probe_, effOpen, 0, 0, nullptr, 0.0f);
  }
  probe_->setParameter(probe_, index, value);
  char text[kTextBufferSize] = {};
  // The buffer starts zeroed, and the returned string ends at the first null the effect writes.
  probe_->dispatcher(probe_, effGetParamDisplay, index, 0, text, 0.0f);
  return text;
}

}  // namespace formats
