// SPDX-License-Identifier: GPL-3.0-or-later
// Where zeft-host finds a plug-in named without a folder: beside itself,
// then where Linux VST hosts look: the folders of $VST_PATH (separated by
// colons), ~/.vst, ~/.lxvst, /usr/local/lib/vst, /usr/lib/vst,
// /usr/local/lib/lxvst and /usr/lib/lxvst. A VST3 module (NAME.vst3)
// beside itself, then where VST3 hosts look: the folders of $VST3_PATH,
// ~/.vst3, /usr/local/lib/vst3 and /usr/lib/vst3. The current folder is not
// searched, as a shell does not search it for commands: ./NAME loads from
// there.
#pragma once

#include <string>
#include <vector>

namespace host {

// The plug-in zeft-host loads when none is named.
inline constexpr const char* kDefaultPlugin = "ZEFT.so";

// The folders searched, in order: for VST 2.4 plug-ins and VST3 modules.
std::vector<std::string> PluginFolders();
std::vector<std::string> Vst3Folders();

// A path with a slash as it is; a bare name (with or without ".so") as the
// first such file in the folders above, NAME.vst3 as the first such bundle
// or file in the VST3 folders. Throws HostError saying where it looked.
std::string LocatePlugin(const std::string& name);

}  // namespace host
