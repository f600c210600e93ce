// SPDX-License-Identifier: GPL-3.0-or-later
// What zeft-host prints about a plug-in, shared by the commands that show it.
#pragma once

#include <cstdio>
#include <string>

#include "host/plugin_host.h"

namespace host {

// The ID's four bytes, first from the most significant, as characters where
// they are printable, then the number: 'ZEFT' (0x5A454654).
std::string UniqueIdText(VstInt32 id);

// One row per parameter: index, name, label, display text and normalised value.
void PrintParameters(Plugin& plugin, std::FILE* out = stdout);

}  // namespace host
