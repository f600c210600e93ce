// SPDX-License-Identifier: GPL-3.0-or-later
// The two knob strips, drawn in grey: a machined knob with a knurled skirt
// and a small slotted trim knob. Both turn clockwise with the frame number.
#pragma once

#include "canvas.h"

namespace art {

Canvas BigKnobFrame(float degrees, float scale);
Canvas TrimKnobFrame(float degrees, float scale);

Canvas BigKnobStrip(float scale);
Canvas TrimKnobStrip(float scale);

}  // namespace art
