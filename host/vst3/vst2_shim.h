// SPDX-License-Identifier: GPL-3.0-or-later
// A VST3 effect presented as a VST 2.4 plug-in, so that a VST 2.4 host
// (zeft-host, its validator, the test host) drives it unchanged: the
// dispatcher's opcodes become calls on the component, its processor and
// its controller, processReplacing and processDoubleReplacing become
// process calls, the chunk is the component's state, and the editor is the
// controller's view. Edits made in the view reach the host as
// audioMasterBeginEdit, audioMasterAutomate and audioMasterEndEdit.
#pragma once

#include "host/vst3/module.h"
#include "plugin/vst/aeffect.h"

namespace vst3 {

// One instance of the module's effect class; throws ModuleError when it
// cannot be made. effClose releases it; the module must outlive it.
AEffect* CreateVst2Shim(Module& module, audioMasterCallback host);

}  // namespace vst3
