// SPDX-License-Identifier: GPL-3.0-or-later
// What the factory tells hosts about ZEFT before an instance exists.
#pragma once

#include "formats/clap/interface/plugin.h"

namespace formats {

// Chosen once and kept: hosts store it in their projects to find the
// plug-in again.
inline constexpr char kClapPluginId[] = "org.zeft.leveler";

// The vendor as the VST 2.4 plug-in reports it (effGetVendorString).
inline constexpr char kClapVendor[] = "Halvorn";

const clap::PluginDescriptor& ClapDescriptor();

}  // namespace formats
