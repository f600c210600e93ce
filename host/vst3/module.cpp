// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/module.h"

#include <cstring>
#include <filesystem>

#include "formats/vst3/interface/processor.h"

namespace vst3 {
namespace {

constexpr const char* kExtension = ".vst3";

#if defined(_WIN32)
// On Windows the binary inside the bundle keeps the .vst3 extension and lives in the x86_64-win
// folder.
constexpr const char* kArchitectureFolder = "x86_64-win";
constexpr const char* kBinaryExtension = ".vst3";
// Called once the module is loaded and before it unloads.
using InitProc = bool (*)();
using ExitProc = bool (*)();
constexpr const char* kInitName = "InitDll";
constexpr const char* kExitName = "ExitDll";
#else
constexpr const char* kArchitectureFolder = "x86_64-linux";
constexpr const char* kBinaryExtension = ".so";
using InitProc = bool (*)(void*);
using ExitProc = bool (*)();
constexpr const char* kInitName = "ModuleEntry";
constexpr const char* kExitName = "ModuleExit";
#endif

template <typename Function>
Function SymbolAs(void* library, const char* name) {
  // The symbol reaches the wanted function type through a plain function pointer type. A missing
  // symbol gives nullptr, which callers test for.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(LibrarySymbol(library, name)));
}

bool CallInit(void* library) {
  const auto init = SymbolAs<InitProc>(library, kInitName);
  // A module without the entry counts as entered. On Linux the entry is handed the library handle.
  if (init == nullptr) return true;  // optional on every system
#if defined(_WIN32)
  return init();
#else
  return init(library);
#endif
}

void CallExit(void* library) {
  // The exit function is called only when the binary exports it.
  if (const auto exit = SymbolAs<ExitProc>(library, kExitName)) exit();
}

bool FindEffectClass(IPluginFactory& factory, PClassInfo& found) {
  const int32 count = factory.countClasses();
  for (int32 i = 0; i < count; ++i) {
    PClassInfo info{};
    if (factory.getClassInfo(i, &info) != kResultOk) continue;
    // The classes are searched in factory order, and the first matching one wins. Classes whose
    // info cannot be read are skipped. strncmp is bounded by the array size because category need
    // not end in a zero.
    if (std::strncmp(info.category, kVstAudioEffectClass, sizeof info.category) == 0) {
      found = info;
      return true;
    }
  }
  return false;
}

}  // namespace

bool IsModulePath(const std::string& path) {
  std::filesystem::path name(path);
  // "a/b.vst3/" has an empty filename, so its parent "a/b.vst3" is judged, and its extension is
  // ".vst3".
  if (!name.has_filename()) name = name.parent_path();  // "ZEFT.vst3/"
  return name.extension() == kExtension;
}

std::string ModuleBinary(const std::string& path) {
  std::error_code error;
  std::filesystem::path bundle(path);
  // error_code keeps a missing path from throwing: it is not a directory, so the path comes back
  // unchanged.
  if (!std::filesystem::is_directory(bundle, error)) return path;
  if (!bundle.has_filename()) bundle = bundle.parent_path();
  const std::string stem = bundle.stem().string();
  // For example, "/p/Echo.vst3" becomes "/p/Echo.vst3/Contents/x86_64-linux/Echo.so" on Linux.
  return (bundle / "Contents" / kArchitectureFolder / (stem + kBinaryExtension)).string();
}

Module::Module(const std::string& path) {
  const std::string binary = ModuleBinary(path);
  std::string error;
  library_ = OpenLibrary(binary, error);
  if (library_ == nullptr) throw ModuleError(path + " does not load: " + error);
  try {
    // The factory export is looked for before the entry runs, so a library that is no module is
    // never entered.
    const auto getFactory = SymbolAs<GetFactoryProc>(library_, "GetPluginFactory");
    if (getFactory == nullptr) throw ModuleError(path + " exports no GetPluginFactory");
    // entered_ is set before the refusal throws, so unload still calls the exit when the entry
    // returned true. When it returned false, unload does not call the exit.
    entered_ = CallInit(library_);
    if (!entered_) throw ModuleError(path + ": the module's entry refused to start");
    factory_ = getFactory();
    if (factory_ == nullptr) throw ModuleError(path + ": GetPluginFactory gave no factory");
    // The result is not checked; factoryInfo_ stays zeroed when the factory gives no info.
    factory_->getFactoryInfo(&factoryInfo_);
    if (!FindEffectClass(*factory_, effectClass_)) {
      throw ModuleError(path + ": the factory offers no audio effect class");
    }
  } catch (...) {
    unload();
    throw;
  }
}

Module::~Module() { unload(); }

// The steps run in reverse of loading. The factory is released and the exit called while the
// library is still open, because their code lives in it. Each field is reset, so a second call
// does nothing.
void Module::unload() noexcept {
  if (factory_ != nullptr) factory_->release();
  factory_ = nullptr;
  if (entered_) CallExit(library_);
  entered_ = false;
  if (library_ != nullptr) CloseLibrary(library_);
  library_ = nullptr;
}

}  // namespace vst3
