// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in library opened as the system's hosts open one: LoadLibrary on
// Windows, dlopen elsewhere. The same test host drives either build. A
// VST3 module (NAME.vst3) opens as VST3 hosts open it, and its effect is
// made through a VST 2.4 view of it, so the same session drives it too.
#pragma once

#include <memory>
#include <string>

#include "plugin/vst/aeffect.h"

namespace vst3 {
class Module;
}

using PluginEntry = AEffect* (*)(audioMasterCallback host);

class PluginLibrary {
 public:
  // One VST3 module at a time: its entry has nowhere else to find it.
  explicit PluginLibrary(const std::string& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  bool isOpen() const noexcept { return handle_ != nullptr || module_ != nullptr; }
  bool isVst3() const noexcept { return module_ != nullptr; }
  // The exported VST 2.4 entry of that name, or null; a VST3 module's
  // "VSTPluginMain" makes its effect through the VST 2.4 view.
  PluginEntry entry(const char* name) const noexcept;
  // Whether the binary exports a function of that name.
  bool exports(const char* name) const noexcept;

 private:
  void* handle_ = nullptr;
  std::unique_ptr<vst3::Module> module_;
};
