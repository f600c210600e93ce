// SPDX-License-Identifier: GPL-3.0-or-later
// A library whose VST entry returns no plug-in, as a broken one would.
#include "plugin/vst/aeffect.h"

extern "C" __attribute__((visibility("default"))) AEffect* VSTPluginMain(audioMasterCallback) {
  return nullptr;
}
