// SPDX-License-Identifier: GPL-3.0-or-later
// The main panel image: plate, meter, knob places, legends and the name.
#pragma once

#include "canvas.h"
#include "text.h"

namespace art {

Canvas DrawPanel(const Typefaces& type, float scale);

// The recess the options button sits in, with its legend; the options page
// shows the same socket under another legend.
void PaintButtonSocket(Canvas& canvas, const Typefaces& type, const char* legend);

}  // namespace art
