// SPDX-License-Identifier: GPL-3.0-or-later
// Texts for parameter values other than the current ones, as the effect
// itself writes them: a second ZEFT instance that never processes audio is
// set to the value and asked for its display. The running instance's
// settings stay as they are. Made on first use; one caller at a time.
#pragma once

#include <mutex>
#include <string>

#include "plugin/vst/aeffect.h"

namespace formats {

// What hosts commonly pass for a text the plug-in writes; ZEFT writes far less.
inline constexpr int kTextBufferSize = 256;

class ValueDisplay {
 public:
  explicit ValueDisplay(audioMasterCallback callback) noexcept : callback_(callback) {}
  ~ValueDisplay();
  ValueDisplay(const ValueDisplay&) = delete;
  ValueDisplay& operator=(const ValueDisplay&) = delete;

  // Empty when the second instance cannot be made.
  std::string TextFor(int index, float value);

 private:
  audioMasterCallback callback_;
  std::mutex mutex_;
  AEffect* probe_ = nullptr;
};

}  // namespace formats
