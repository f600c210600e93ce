// SPDX-License-Identifier: GPL-3.0-or-later
#include <dlfcn.h>

#include "host/vst3/module.h"

namespace vst3 {

void* OpenLibrary(const std::string& path, std::string& error) {
  // A bare name would make dlopen search the library path, not the folder.
  const std::string local = path.find('/') == std::string::npos ? "./" + path : path;
  void* library = dlopen(local.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) {
    const char* reason = dlerror();
    error = reason != nullptr ? reason : "unknown loader error";
  }
  return library;
}

void* LibrarySymbol(void* library, const char* name) { return dlsym(library, name); }

void CloseLibrary(void* library) { dlclose(library); }

}  // namespace vst3
