// SPDX-License-Identifier: GPL-3.0-or-later
// The bridge entries from the plug-in object into any runtime object, and
// the plug-in factory the entry points use.
#pragma once

#include "plugin/vest_callbacks.h"
#include "plugin/vst/aeffect.h"

class TQuon;

// The table of the 31 entries; the two key entries stay null.
VeSTCallbacks MakeVeSTCallbacks() noexcept;

// Makes the plug-in object around an effect the caller allocated and hands
// ownership to it. Null, with the effect released, when no plug-in object
// can be made.
AEffect* CreatePlugin(TQuon* effect, audioMasterCallback audioMaster) noexcept;
