// SPDX-License-Identifier: GPL-3.0-or-later
// "clap.audio-ports": the plug-in's audio inputs and outputs.
#pragma once

#include "formats/clap/interface/plugin.h"

namespace clap {

inline constexpr char kExtAudioPorts[] = "clap.audio-ports";
inline constexpr char kPortStereo[] = "stereo";

inline constexpr std::uint32_t kAudioPortIsMain = 1u << 0;
inline constexpr std::uint32_t kAudioPortSupports64Bits = 1u << 1;
inline constexpr std::uint32_t kAudioPortPrefers64Bits = 1u << 2;
inline constexpr std::uint32_t kAudioPortRequiresCommonSampleSize = 1u << 3;

struct AudioPortInfo {
  Id id;
  char name[kNameSize];
  std::uint32_t flags;
  std::uint32_t channelCount;
  const char* portType;  // kPortStereo, or null for none of the known kinds
  Id inPlacePair;        // the port of the other direction that may share buffers, or kInvalidId
};
static_assert(sizeof(AudioPortInfo) == 288);
static_assert(offsetof(AudioPortInfo, name) == 4 && offsetof(AudioPortInfo, flags) == 260 &&
              offsetof(AudioPortInfo, channelCount) == 264 &&
              offsetof(AudioPortInfo, portType) == 272 && offsetof(AudioPortInfo, inPlacePair) == 280);

struct PluginAudioPorts {
  std::uint32_t(CLAP_ABI* count)(const Plugin* plugin, bool isInput);
  bool(CLAP_ABI* get)(const Plugin* plugin, std::uint32_t index, bool isInput,
                      AudioPortInfo* info);
};
static_assert(sizeof(PluginAudioPorts) == 16);

}  // namespace clap
