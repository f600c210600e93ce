// SPDX-License-Identifier: GPL-3.0-or-later
// Text queries that see how far a plug-in writes: the buffer is filled with
// a guard byte first, so bytes written past the text's limit show even when
// the text itself is short.
#pragma once

#include <cstddef>
#include <string>

#include "host/plugin_host.h"

namespace host::validator {

struct GuardedText {
  std::string text;         // up to the terminator
  std::size_t written = 0;  // bytes from the start to the last one written
  bool terminated = false;  // a terminator among them

  // Why the text breaks a limit of `limit` characters plus terminator, or
  // "" when it keeps it. `what` names the text in the answer.
  std::string Problem(const std::string& what, std::size_t limit) const;
};

// The dispatcher's answer to a text query (`opcode` with `index`).
GuardedText QueryText(Plugin& plugin, VstInt32 opcode, VstInt32 index = 0);

}  // namespace host::validator
