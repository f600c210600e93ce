// SPDX-License-Identifier: GPL-3.0-or-later
// LV2's state extension for ZEFT: one property, the VST 2.4 chunk's bytes
// as an atom:Chunk, so a state or preset moves between the formats. The
// ports' values are the host's to save, as for any LV2 plug-in.
#pragma once

#include <lv2/state/state.h>

namespace formats::lv2 {

extern const LV2_State_Interface kStateInterface;

}  // namespace formats::lv2
