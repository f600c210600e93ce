// SPDX-License-Identifier: GPL-3.0-or-later
// Where and how long the value of the control the hand changes shows.
#pragma once

#include <cstdint>

namespace leveler {

// Pixels between a knob's rectangle and the top of its value.
constexpr double kHintGap = 2;
// How long a value stays after the hand last held or changed its control:
// long enough to read once the hand lets go.
constexpr std::int64_t kHintMilliseconds = 1000;

}  // namespace leveler
