// SPDX-License-Identifier: GPL-3.0-or-later
// "clap.timer-support": timers of the host's main loop, for the plug-in.
#pragma once

#include "formats/clap/interface/plugin.h"

namespace clap {

inline constexpr char kExtTimerSupport[] = "clap.timer-support";

struct PluginTimerSupport {
  void(CLAP_ABI* onTimer)(const Plugin* plugin, Id timerId);
};
static_assert(sizeof(PluginTimerSupport) == 8);

struct HostTimerSupport {
  bool(CLAP_ABI* registerTimer)(const Host* host, std::uint32_t periodMs, Id* timerId);
  bool(CLAP_ABI* unregisterTimer)(const Host* host, Id timerId);
};
static_assert(sizeof(HostTimerSupport) == 16);

}  // namespace clap
