// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/zeft_plugin.h"

#include "effect/quon_effect.h"
#include "plugin/bridge.h"

AEffect* CreateZeftPlugin(audioMasterCallback audioMaster) noexcept {
  try {
    return CreatePlugin(new TQuonEffect, audioMaster);
  } catch (...) {
    return nullptr;
  }
}
