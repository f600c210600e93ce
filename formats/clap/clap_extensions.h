// SPDX-License-Identifier: GPL-3.0-or-later
// The extensions ZEFT offers a CLAP host, one file each.
#pragma once

#include "formats/clap/interface/ext/audio_ports.h"
#include "formats/clap/interface/ext/gui.h"
#include "formats/clap/interface/ext/latency.h"
#include "formats/clap/interface/ext/params.h"
#include "formats/clap/interface/ext/posix_fd_support.h"
#include "formats/clap/interface/ext/state.h"
#include "formats/clap/interface/ext/timer_support.h"

namespace formats {

const clap::PluginAudioPorts& ClapAudioPorts();  // clap_audio_ports.cpp
const clap::PluginLatency& ClapLatency();        // clap_audio_ports.cpp
const clap::PluginParams& ClapParams();          // clap_params.cpp
const clap::PluginState& ClapState();            // clap_state.cpp
const clap::PluginGui& ClapGui();                // clap_gui.cpp
#if !defined(_WIN32)
// The host's loop idles the editor through these on Linux alone.
const clap::PluginPosixFdSupport& ClapPosixFdSupport();  // clap_gui.cpp
const clap::PluginTimerSupport& ClapTimerSupport();      // clap_gui.cpp
#endif

}  // namespace formats
