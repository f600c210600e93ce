// SPDX-License-Identifier: GPL-3.0-or-later
// Copies into a host's text buffer, bounded by the VST 2.4 length of that
// kind of text, always terminated.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

inline void CopyText(char* dest, std::string_view text, std::size_t maxLength) {
  if (dest == nullptr) return;
  const std::size_t length = text.size() < maxLength ? text.size() : maxLength;
  std::memcpy(dest, text.data(), length);
  dest[length] = 0;
}
