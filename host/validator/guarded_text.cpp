// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/guarded_text.h"

#include <algorithm>
#include <array>

namespace host::validator {
namespace {

constexpr unsigned char kGuard = 0xA5;
// Far past any text limit of the interface.
constexpr std::size_t kBufferSize = 4096;

bool HasControlCharacter(const std::string& text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

}  // namespace

// Checks run in a fixed order, and only the first broken rule is reported: missing terminator,
// then text length, then bytes written. With limit 8 and text "abc" written out to byte 20, the
// answer is "writes 20 bytes (room for 9)".
std::string GuardedText::Problem(const std::string& what, std::size_t limit) const {
  // A query that writes nothing leaves written at 0 and the text empty, which passes.
  if (written > 0 && !terminated) return what + " is not terminated";
  if (text.size() > limit) {
    return what + " \"" + text + "\" has " + std::to_string(text.size()) + " characters (limit " +
           std::to_string(limit) + ")";
  }
  if (written > limit + 1) {
    return what + " \"" + text + "\" writes " + std::to_string(written) + " bytes (room for " +
           std::to_string(limit + 1) + ")";
  }
  if (HasControlCharacter(text)) return what + " has control characters";
  return "";
}

GuardedText QueryText(Plugin& plugin, VstInt32 opcode, VstInt32 index) {
  std::array<unsigned char, kBufferSize> buffer;
  buffer.fill(kGuard);
  plugin.Dispatch(opcode, index, 0, buffer.data());
  GuardedText result;
  // Scanning back from the end finds the last byte that no longer equals the guard. Written is
  // that byte's index plus one, and it stays 0 if no byte changed.
  for (std::size_t i = buffer.size(); i > 0; --i) {
    if (buffer[i - 1] != kGuard) {
      result.written = i;
      break;
    }
  }
  const auto end = std::find(buffer.begin(), buffer.begin() + result.written, 0);
  result.terminated = end != buffer.begin() + result.written;
  result.text.assign(buffer.begin(), end);
  return result;
}

}  // namespace host::validator
