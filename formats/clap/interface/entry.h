// SPDX-License-Identifier: GPL-3.0-or-later
// What the binary exports: one `clap_entry` object, and the plug-in
// factory it hands out.
#pragma once

#include "formats/clap/interface/plugin.h"

namespace clap {

struct PluginEntry {
  Version clapVersion;
  bool(CLAP_ABI* init)(const char* pluginPath);
  void(CLAP_ABI* deinit)();
  const void*(CLAP_ABI* getFactory)(const char* factoryId);
};
static_assert(sizeof(PluginEntry) == 40);
static_assert(offsetof(PluginEntry, init) == 16 && offsetof(PluginEntry, deinit) == 24 &&
              offsetof(PluginEntry, getFactory) == 32);

inline constexpr char kPluginFactoryId[] = "clap.plugin-factory";

struct PluginFactory {
  std::uint32_t(CLAP_ABI* getPluginCount)(const PluginFactory* factory);
  const PluginDescriptor*(CLAP_ABI* getPluginDescriptor)(const PluginFactory* factory,
                                                         std::uint32_t index);
  // Null when the id names no plug-in of the factory.
  const Plugin*(CLAP_ABI* createPlugin)(const PluginFactory* factory, const Host* host,
                                        const char* pluginId);
};
static_assert(sizeof(PluginFactory) == 24 && offsetof(PluginFactory, createPlugin) == 16);

}  // namespace clap
