// SPDX-License-Identifier: GPL-3.0-or-later
// A state's bytes through the host's streams, which may move only a few
// bytes a call: writing goes on until the stream took every byte, reading
// until it reports its end.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "formats/clap/interface/stream.h"

namespace formats {

// False when the stream reports an error or stops taking bytes.
bool WriteAll(const clap::OutputStream* stream, const std::vector<std::uint8_t>& bytes);

// Every byte up to the stream's end; nothing when it reports an error or
// goes on past kMaxStateBytes.
std::optional<std::vector<std::uint8_t>> ReadAll(const clap::InputStream* stream);

// Far more than ZEFT's state of a few floats: a stream that goes on past
// it is not ZEFT's state.
inline constexpr std::size_t kMaxStateBytes = 64 * 1024;

}  // namespace formats
