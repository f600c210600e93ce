// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "host/vst3/module.h"

namespace vst3 {

void* OpenLibrary(const std::string& path, std::string& error) {
  // The path goes to the loader as given, in the narrow character set.
  HMODULE library = LoadLibraryA(path.c_str());
  // Only the numeric system error code is recorded.
  if (library == nullptr) error = "LoadLibrary failed with error " + std::to_string(GetLastError());
  return library;
}

void* LibrarySymbol(void* library, const char* name) {
  // A missing export gives nullptr, which callers read as "not exported".
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(library), name));
}

void CloseLibrary(void* library) { FreeLibrary(static_cast<HMODULE>(library)); }

}  // namespace vst3
