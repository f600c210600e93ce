// SPDX-License-Identifier: GPL-3.0-or-later
// "clap.latency": the frames the output lags the input by.
#pragma once

#include "formats/clap/interface/plugin.h"

namespace clap {

inline constexpr char kExtLatency[] = "clap.latency";

struct PluginLatency {
  std::uint32_t(CLAP_ABI* get)(const Plugin* plugin);
};
static_assert(sizeof(PluginLatency) == 8);

struct HostLatency {
  void(CLAP_ABI* changed)(const Host* host);
};
static_assert(sizeof(HostLatency) == 8);

}  // namespace clap
