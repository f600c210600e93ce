// SPDX-License-Identifier: GPL-3.0-or-later
// VST3 texts are zero-terminated UTF-16 in fixed buffers; this project's
// texts are UTF-8. Both directions, for the plug-in and the test hosts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vst3 {

// Writes text into out as UTF-16, cut to capacity - 1 units (never inside
// a surrogate pair) and zero-terminated. A byte that does not start a
// well-formed UTF-8 sequence stands for itself.
inline void CopyUtf16(std::string_view text, char16_t* out, std::size_t capacity) {
  if (capacity == 0) return;
  std::size_t written = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3
                                     : (lead & 0xF8) == 0xF0 ? 4 : 0;
    char32_t code = length <= 1 ? lead : lead & (0x7Fu >> length);
    bool wellFormed = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
    for (int k = 1; wellFormed && k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      wellFormed = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    if (!wellFormed || code > 0x10FFFF) {
      code = lead;
      i += 1;
    } else {
      i += static_cast<std::size_t>(length);
    }
    const std::size_t units = code >= 0x10000 ? 2 : 1;
    if (written + units >= capacity) break;
    if (units == 2) {
      out[written++] = static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      out[written++] = static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      out[written++] = static_cast<char16_t>(code);
    }
  }
  out[written] = 0;
}

// The UTF-8 form of the zero-terminated UTF-16 text in a buffer of
// `capacity` units; an unterminated buffer ends at its capacity.
inline std::string Utf8Of(const char16_t* text, std::size_t capacity) {
  std::string out;
  for (std::size_t i = 0; i < capacity && text[i] != 0; ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code < 0xDC00 && i + 1 < capacity && text[i + 1] >= 0xDC00 &&
        text[i + 1] < 0xE000) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

template <std::size_t N>
void CopyUtf16(std::string_view text, char16_t (&out)[N]) {
  CopyUtf16(text, out, N);
}

template <std::size_t N>
std::string Utf8Of(const char16_t (&text)[N]) {
  return Utf8Of(text, N);
}

}  // namespace vst3
