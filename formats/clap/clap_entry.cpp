// SPDX-License-Identifier: GPL-3.0-or-later
// The entry and the factory: one plug-in, made for a host that speaks
// CLAP 1 and asks for ZEFT's id exactly.
#include "formats/clap/clap_entry.h"

#include <cstring>

#include "formats/clap/clap_descriptor.h"
#include "formats/clap/clap_plugin.h"

namespace formats {
namespace {

std::uint32_t PluginCount(const clap::PluginFactory*) noexcept { return 1; }

const clap::PluginDescriptor* Descriptor(const clap::PluginFactory*,
                                         std::uint32_t index) noexcept {
  return index == 0 ? &ClapDescriptor() : nullptr;
}

const clap::Plugin* CreatePlugin(const clap::PluginFactory*, const clap::Host* host,
                                 const char* pluginId) noexcept {
  if (host == nullptr || !clap::IsCompatible(host->clapVersion) || pluginId == nullptr ||
      std::strcmp(pluginId, kClapPluginId) != 0) {
    return nullptr;
  }
  return ClapPlugin::Create(host);
}

constexpr clap::PluginFactory kFactory{&PluginCount, &Descriptor, &CreatePlugin};

}  // namespace

// Nothing to set up or tear down: every instance makes what it needs.
bool ClapEntryInit(const char*) noexcept { return true; }
void ClapEntryDeinit() noexcept {}

const void* ClapEntryFactory(const char* factoryId) noexcept {
  return factoryId != nullptr && std::strcmp(factoryId, clap::kPluginFactoryId) == 0 ? &kFactory
                                                                                     : nullptr;
}

}  // namespace formats
