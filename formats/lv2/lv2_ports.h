// SPDX-License-Identifier: GPL-3.0-or-later
// What the LV2 plug-in, its UI and its Turtle description agree on: the
// URIs and the port order. Four audio ports come first, then one control
// input per parameter, in the parameters' order.
#pragma once

#include <cstdint>

namespace formats::lv2 {

inline constexpr const char* kPluginUri = "urn:zeft:ZEFT";
inline constexpr const char* kUiUri = "urn:zeft:ZEFT#ui";
// The state's one property: the VST 2.4 chunk's bytes, as an atom:Chunk.
inline constexpr const char* kChunkUri = "urn:zeft:ZEFT#chunk";

enum Port : std::uint32_t {
  kInputLeft = 0,
  kInputRight = 1,
  kOutputLeft = 2,
  kOutputRight = 3,
  kFirstControl = 4,  // parameter i is port kFirstControl + i
};

inline constexpr int kChannels = 2;

}  // namespace formats::lv2
