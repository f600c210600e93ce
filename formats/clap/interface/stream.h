// SPDX-License-Identifier: GPL-3.0-or-later
// Byte streams the host hands over to save and load a state. A call may
// move fewer bytes than asked: the answer is the count moved, 0 at the end
// of an input stream, and negative for an error.
#pragma once

#include "formats/clap/interface/version.h"

namespace clap {

struct InputStream {
  void* context;
  std::int64_t(CLAP_ABI* read)(const InputStream* stream, void* buffer, std::uint64_t size);
};
static_assert(sizeof(InputStream) == 16 && offsetof(InputStream, read) == 8);

struct OutputStream {
  void* context;
  std::int64_t(CLAP_ABI* write)(const OutputStream* stream, const void* buffer,
                                std::uint64_t size);
};
static_assert(sizeof(OutputStream) == 16 && offsetof(OutputStream, write) == 8);

}  // namespace clap
