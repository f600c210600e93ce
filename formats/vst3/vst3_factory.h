// SPDX-License-Identifier: GPL-3.0-or-later
// The module's factory: one class, ZEFT, an audio effect whose component
// is also its controller.
#pragma once

#include "formats/vst3/com_object.h"

namespace formats {

// The factory GetPluginFactory hands out, with a reference for the caller.
// It lives as long as the module; its count keeps no object alive.
vst3::IPluginFactory* TheFactory();

}  // namespace formats
