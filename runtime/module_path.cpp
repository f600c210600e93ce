// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/module_path.h"

#include <algorithm>

#include "platform/platform.h"

std::string ModuleDirectory() {
  const std::string path = platform::ModulePath();
  const std::size_t cut = path.find_last_of("\\/");
  // The separator is kept, e.g. a module path /a/b/lib.so gives /a/b/.
  return cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
}

std::string AbsolutePath(const std::string& name) {
  std::string relative = name;
  if (!relative.empty() && platform::IsPathSeparator(relative.front())) {
    // ModuleDirectory already ends in a separator; only the first one is dropped, so //x keeps
    // one.
    relative.erase(0, 1);
  }
  // Every character IsPathSeparator accepts becomes kPathSeparator, so mixed separators come out
  // uniform.
  std::replace_if(relative.begin(), relative.end(), platform::IsPathSeparator,
                  platform::kPathSeparator);
  return ModuleDirectory() + relative;
}
