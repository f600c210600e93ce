// SPDX-License-Identifier: GPL-3.0-or-later
// The data of the host feature with a given URI, or null when the host
// offers none.
#pragma once

#include <lv2/core/lv2.h>

#include <cstring>

namespace formats::lv2 {

inline void* FeatureData(const LV2_Feature* const* features, const char* uri) {
  for (; features != nullptr && *features != nullptr; ++features) {
    if (std::strcmp((*features)->URI, uri) == 0) return (*features)->data;
  }
  return nullptr;
}

}  // namespace formats::lv2
