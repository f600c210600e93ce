// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_library.h"

#include <cstring>

#include "host/vst3/module.h"
#include "host/vst3/vst2_shim.h"

namespace {

// The module opened by the last PluginLibrary that opened one; Vst3Entry can reach it only through
// here, because a PluginEntry takes nothing but the host callback.
vst3::Module* openModule = nullptr;

// Acts as a VST3 module's "VSTPluginMain". It builds the VST 2.4 view over the open module and
// turns a ModuleError into the null effect that a failed entry returns.
AEffect* Vst3Entry(audioMasterCallback host) {
  try {
    return openModule != nullptr ? vst3::CreateVst2Shim(*openModule, host) : nullptr;
  } catch (const vst3::ModuleError&) {
    return nullptr;
  }
}

}  // namespace

PluginLibrary::PluginLibrary(const std::string& path) {
  // Any other path loads as a plain shared library. The error text is dropped, so a null handle_
  // is the only failure isOpen can see.
  if (!vst3::IsModulePath(path)) {
    std::string error;
    handle_ = vst3::OpenLibrary(path, error);
    return;
  }
  // If the module throws, module_ stays null and openModule keeps its old value, so isOpen reports
  // false.
  try {
    module_ = std::make_unique<vst3::Module>(path);
    openModule = module_.get();
  } catch (const vst3::ModuleError&) {
  }
}

PluginLibrary::~PluginLibrary() {
  if (handle_ != nullptr) vst3::CloseLibrary(handle_);
  // Clears the shared pointer only while it still names this library's module, so a module opened
  // later stays reachable.
  if (openModule == module_.get()) openModule = nullptr;
}

PluginEntry PluginLibrary::entry(const char* name) const noexcept {
  if (module_ != nullptr) return std::strcmp(name, "VSTPluginMain") == 0 ? &Vst3Entry : nullptr;
  if (handle_ == nullptr) return nullptr;
  // Through the generic function pointer type, which converts to any other.
  return reinterpret_cast<PluginEntry>(
      reinterpret_cast<void (*)()>(vst3::LibrarySymbol(handle_, name)));
}

bool PluginLibrary::exports(const char* name) const noexcept {
  if (module_ != nullptr) return module_->exports(name);
  return handle_ != nullptr && vst3::LibrarySymbol(handle_, name) != nullptr;
}
