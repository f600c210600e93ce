// SPDX-License-Identifier: GPL-3.0-or-later
// The state: the VST 2.4 chunk's bytes, so a state moves between formats.
// Bytes that are not ZEFT's are refused and leave the plug-in as it was.
#include "formats/clap/clap_extensions.h"
#include "formats/clap/clap_plugin.h"
#include "formats/clap/clap_stream.h"
#include "plugin/guarded.h"

namespace formats {
namespace {

ZeftInstance* InstanceOf(const clap::Plugin* plugin) {
  const ClapPlugin* self = ClapPlugin::Of(plugin);
  return self == nullptr ? nullptr : self->instance();
}

bool Save(const clap::Plugin* plugin, const clap::OutputStream* stream) noexcept {
  ZeftInstance* instance = InstanceOf(plugin);
  if (instance == nullptr) return false;
  return Guarded(false, [&] {
    const std::vector<std::uint8_t> bytes = instance->saveState();
    return !bytes.empty() && WriteAll(stream, bytes);
  });
}

bool Load(const clap::Plugin* plugin, const clap::InputStream* stream) noexcept {
  ZeftInstance* instance = InstanceOf(plugin);
  if (instance == nullptr) return false;
  return Guarded(false, [&] {
    const auto bytes = ReadAll(stream);
    return bytes && !bytes->empty() && instance->restoreState(bytes->data(), bytes->size());
  });
}

constexpr clap::PluginState kState{&Save, &Load};

}  // namespace

const clap::PluginState& ClapState() { return kState; }

}  // namespace formats
