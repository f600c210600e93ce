// SPDX-License-Identifier: GPL-3.0-or-later
// The state travels through the host's IBStream as the VST 2.4 chunk's
// bytes, with nothing around them, so a preset moves between formats.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "formats/vst3/interface/base.h"

namespace formats {

// Every byte from the stream's position to its end; none when the stream
// fails or holds more than any state of ours could (a damaged or foreign
// stream must not exhaust the host's memory).
std::optional<std::vector<std::uint8_t>> ReadState(vst3::IBStream* stream);
bool WriteState(vst3::IBStream* stream, const std::vector<std::uint8_t>& bytes);

}  // namespace formats
