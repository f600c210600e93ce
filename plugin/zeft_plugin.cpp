// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/zeft_plugin.h"

#include "effect/quon_effect.h"
#include "plugin/bridge.h"
#include "plugin/guarded.h"

AEffect* CreateZeftPlugin(audioMasterCallback audioMaster) noexcept {
  // Creates the effect with new and hands it, with the host callback, to CreatePlugin inside
  // Guarded, with nullptr given as Guarded's fallback value.
  return Guarded<AEffect*>(nullptr, [&] { return CreatePlugin(new TQuonEffect, audioMaster); });
}
