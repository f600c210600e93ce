// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/utf8.h"

namespace {

// length counts the bytes, lead holds the lead byte's payload bits, and smallest is the least code
// point that length may carry.
struct Sequence {
  int length;  // 0 when the lead byte does not start a sequence
  char32_t lead;
  char32_t smallest;
};

Sequence SequenceOf(unsigned char lead) {
  if (lead < 0x80) return {1, lead, 0};
  if ((lead & 0xE0) == 0xC0) return {2, lead & 0x1Fu, 0x80};
  if ((lead & 0xF0) == 0xE0) return {3, lead & 0x0Fu, 0x800};
  if ((lead & 0xF8) == 0xF0) return {4, lead & 0x07u, 0x10000};
  // Continuation bytes (10xxxxxx) and leads from 0xF8 up start nothing.
  return {0, lead, 0};
}

}  // namespace

std::u32string DecodeUtf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const Sequence seq = SequenceOf(lead);
    char32_t code = seq.lead;
    // A sequence cut off by the end of the text is not well-formed.
    bool wellFormed = seq.length > 0 && i + static_cast<std::size_t>(seq.length) <= text.size();
    for (int k = 1; wellFormed && k < seq.length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
      wellFormed = (next & 0xC0) == 0x80;
      code = (code << 6) | (next & 0x3Fu);
    }
    // smallest rejects overlong forms (C0 80 decodes to 0, below 0x80); the upper bound rejects
    // 4-byte values past U+10FFFF.
    wellFormed = wellFormed && code >= seq.smallest && code <= 0x10FFFF;
    if (wellFormed) {
      out.push_back(code);
      i += static_cast<std::size_t>(seq.length);
    } else {
      // Only the lead byte is consumed, so the bytes after it are decoded afresh: Latin-1 E9
      // before 'x' gives U+00E9, then 'x'.
      out.push_back(lead);
      ++i;
    }
  }
  return out;
}
