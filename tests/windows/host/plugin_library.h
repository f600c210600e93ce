// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in library opened as the system's hosts open one: LoadLibrary on
// Windows, dlopen elsewhere. The same test host drives either build.
#pragma once

#include <string>

#include "plugin/vst/aeffect.h"

using PluginEntry = AEffect* (*)(audioMasterCallback host);

class PluginLibrary {
 public:
  explicit PluginLibrary(const std::string& path);
  ~PluginLibrary();
  PluginLibrary(const PluginLibrary&) = delete;
  PluginLibrary& operator=(const PluginLibrary&) = delete;

  bool isOpen() const noexcept { return handle_ != nullptr; }
  // The exported function of that name, or null.
  PluginEntry entry(const char* name) const noexcept;

 private:
  void* handle_ = nullptr;
};
