// SPDX-License-Identifier: GPL-3.0-or-later
// The two knob strips, drawn in grey: a machined knob with a knurled skirt
// and a small slotted trim knob. Both turn clockwise with the frame number.
#pragma once

#include "canvas.h"

namespace art {

Canvas BigKnobFrame(float degrees);
Canvas TrimKnobFrame(float degrees);

Canvas BigKnobStrip();
Canvas TrimKnobStrip();

}  // namespace art
