// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "plugin_library.h"

PluginLibrary::PluginLibrary(const std::string& path) : handle_(LoadLibraryA(path.c_str())) {}

PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

PluginEntry PluginLibrary::entry(const char* name) const noexcept {
  if (handle_ == nullptr) return nullptr;
  // Through the generic function pointer type, which converts to any other.
  const auto address = reinterpret_cast<void (*)()>(GetProcAddress(static_cast<HMODULE>(handle_), name));
  return reinterpret_cast<PluginEntry>(address);
}
