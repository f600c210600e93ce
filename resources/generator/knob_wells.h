// SPDX-License-Identifier: GPL-3.0-or-later
// The places on the panel the knob strips are drawn into: a recess for each
// knob, its printed scale and its name.
#pragma once

#include <string_view>

#include "canvas.h"
#include "text.h"

namespace art {

void PaintKnobWell(Canvas& panel, const Typefaces& type, Point centre, std::string_view name);
void PaintTrimSocket(Canvas& panel, const Typefaces& type, Point centre, std::string_view name);

}  // namespace art
