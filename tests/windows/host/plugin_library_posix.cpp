// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>

#include "plugin_library.h"

// RTLD_NOW resolves every symbol at load time, so an unresolved one shows here as a null handle
// rather than at a later call.
PluginLibrary::PluginLibrary(const std::string& path)
    : handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {}

PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) dlclose(handle_);
}

PluginEntry PluginLibrary::entry(const char* name) const noexcept {
  return handle_ != nullptr ? reinterpret_cast<PluginEntry>(dlsym(handle_, name)) : nullptr;
}
