// SPDX-License-Identifier: GPL-3.0-or-later
// One stereo input and one stereo output, both main, 32-bit or 64-bit
// (the same on both sides, as ZEFT processes a block in one precision);
// and the latency, which is none.
#include <cstring>

#include "formats/clap/clap_extensions.h"
#include "formats/clap/clap_plugin.h"

namespace formats {
namespace {

constexpr std::uint32_t kChannels = 2;

std::uint32_t Count(const clap::Plugin*, bool) noexcept { return 1; }

// The host gets no in-place pair: it gives separate input and output
// buffers, as VST 2.4 hosts mostly do.
bool Get(const clap::Plugin*, std::uint32_t index, bool isInput,
         clap::AudioPortInfo* info) noexcept {
  if (index != 0 || info == nullptr) return false;
  *info = clap::AudioPortInfo{};
  info->id = 0;
  std::strcpy(info->name, isInput ? "Input" : "Output");
  info->flags = clap::kAudioPortIsMain | clap::kAudioPortSupports64Bits |
                clap::kAudioPortRequiresCommonSampleSize;
  info->channelCount = kChannels;
  info->portType = clap::kPortStereo;
  info->inPlacePair = clap::kInvalidId;
  return true;
}

std::uint32_t Latency(const clap::Plugin* plugin) noexcept {
  const ClapPlugin* self = ClapPlugin::Of(plugin);
  return self == nullptr || self->instance() == nullptr
             ? 0
             : static_cast<std::uint32_t>(self->instance()->latency());
}

constexpr clap::PluginAudioPorts kAudioPorts{&Count, &Get};
constexpr clap::PluginLatency kLatency{&Latency};

}  // namespace

const clap::PluginAudioPorts& ClapAudioPorts() { return kAudioPorts; }
const clap::PluginLatency& ClapLatency() { return kLatency; }

}  // namespace formats
