// SPDX-License-Identifier: GPL-3.0-or-later
// A VST3 module loaded as hosts load one: the bundle's binary for this
// system, its entry function called, its factory and its effect class.
#pragma once

#include <stdexcept>
#include <string>

#include "formats/vst3/interface/base.h"

namespace vst3 {

class ModuleError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Whether path names a VST3 module (a bundle folder or a binary whose name
// ends in .vst3).
bool IsModulePath(const std::string& path);

// The binary to load: inside a bundle folder NAME.vst3 the one for this
// system (Contents/x86_64-linux/NAME.so, Contents/x86_64-win/NAME.vst3),
// otherwise path itself.
std::string ModuleBinary(const std::string& path);

// The system's dynamic loader, in one file per system.
void* OpenLibrary(const std::string& path, std::string& error);
void* LibrarySymbol(void* library, const char* name);
void CloseLibrary(void* library);

class Module {
 public:
  // Throws ModuleError when the binary does not load, lacks the factory
  // entry, its module entry refuses, or it offers no audio effect class.
  explicit Module(const std::string& path);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  IPluginFactory& factory() const { return *factory_; }
  const PFactoryInfo& factoryInfo() const { return factoryInfo_; }
  // The first class of the "Audio Module Class" category.
  const PClassInfo& effectClass() const { return effectClass_; }
  // Whether the binary exports a function of that name.
  bool exports(const char* name) const { return LibrarySymbol(library_, name) != nullptr; }

 private:
  void unload() noexcept;

  void* library_ = nullptr;
  bool entered_ = false;
  IPluginFactory* factory_ = nullptr;
  PFactoryInfo factoryInfo_{};
  PClassInfo effectClass_{};
};


}  // namespace vst3
