// SPDX-License-Identifier: GPL-3.0-or-later
// The meter needle strip: a tapered black needle and its soft shadow on the
// face, turning about the pivot from the far left in frame 0.
#pragma once

#include "canvas.h"

namespace art {

Canvas NeedleFrame(float degrees, float scale);
Canvas NeedleStrip(float scale);

}  // namespace art
