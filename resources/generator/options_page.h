// SPDX-License-Identifier: GPL-3.0-or-later
// The options page that covers the panel while it is open, and the small
// button that opens and closes it.
#pragma once

#include "canvas.h"
#include "text.h"

namespace art {

Canvas DrawOptionsPage(const Typefaces& type, float scale);
Canvas DrawOptionsButton(float scale);

}  // namespace art
