// SPDX-License-Identifier: GPL-3.0-or-later
// "clap.state": the plug-in's whole state as bytes, through the host's streams.
#pragma once

#include "formats/clap/interface/plugin.h"
#include "formats/clap/interface/stream.h"

namespace clap {

inline constexpr char kExtState[] = "clap.state";

struct PluginState {
  bool(CLAP_ABI* save)(const Plugin* plugin, const OutputStream* stream);
  bool(CLAP_ABI* load)(const Plugin* plugin, const InputStream* stream);
};
static_assert(sizeof(PluginState) == 16);

struct HostState {
  void(CLAP_ABI* markDirty)(const Host* host);
};
static_assert(sizeof(HostState) == 8);

}  // namespace clap
