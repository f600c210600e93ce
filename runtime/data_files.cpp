// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/data_files.h"

#include "platform/platform.h"

void ListDataFiles(const std::string& folder, std::vector<std::string>& items) {
  const bool hasSeparator = !folder.empty() && platform::IsPathSeparator(folder.back());
  // A separator is added only when folder lacks a trailing one, so prefix + name always names the
  // entry; an empty folder gives a bare separator.
  const std::string prefix = hasSeparator ? folder : folder + platform::kPathSeparator;
  platform::ListDirectory(folder, [&](const char* name) {
    if (name[0] == '.') return;
    // The listing callback gets bare names, so the type check needs the full path.
    if (!platform::IsRegularEntry(prefix + name)) return;
    items.emplace_back(name);
  });
}
