// SPDX-License-Identifier: GPL-3.0-or-later
// The module's entry, as the binary exports it under the name `clap_entry`
// (clap_module.cpp), and its one factory.
#pragma once

#include "formats/clap/interface/entry.h"

namespace formats {

bool ClapEntryInit(const char* pluginPath) noexcept;
void ClapEntryDeinit() noexcept;
// The plug-in factory for its id; null for any other.
const void* ClapEntryFactory(const char* factoryId) noexcept;

inline constexpr clap::PluginEntry kClapEntry{clap::kVersion, &ClapEntryInit, &ClapEntryDeinit,
                                              &ClapEntryFactory};

}  // namespace formats
