// SPDX-License-Identifier: GPL-3.0-or-later
// The extensions ZEFT offers a CLAP host, one file each.
#pragma once

#include "formats/clap/interface/ext/audio_ports.h"
#include "formats/clap/interface/ext/latency.h"
#include "formats/clap/interface/ext/params.h"
#include "formats/clap/interface/ext/state.h"

namespace formats {

const clap::PluginAudioPorts& ClapAudioPorts();  // clap_audio_ports.cpp
const clap::PluginLatency& ClapLatency();        // clap_audio_ports.cpp
const clap::PluginParams& ClapParams();          // clap_params.cpp
const clap::PluginState& ClapState();            // clap_state.cpp

}  // namespace formats
