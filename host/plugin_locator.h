// SPDX-License-Identifier: GPL-3.0-or-later
// Where zeft-host finds a plug-in named without a folder: beside itself,
// then where Linux VST hosts look: the folders of $VST_PATH (separated by
// colons), ~/.vst, ~/.lxvst, /usr/local/lib/vst, /usr/lib/vst,
// /usr/local/lib/lxvst and /usr/lib/lxvst. The current folder is not
// searched, as a shell does not search it for commands: ./NAME loads from
// there.
#pragma once

#include <string>
#include <vector>

namespace host {

// The plug-in zeft-host loads when none is named.
inline constexpr const char* kDefaultPlugin = "ZEFT.so";

// The folders searched, in order.
std::vector<std::string> PluginFolders();

// A path with a slash as it is; a bare name (with or without ".so") as the
// first such file in the folders above. Throws HostError saying where it
// looked.
std::string LocatePlugin(const std::string& name);

}  // namespace host
