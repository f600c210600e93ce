// SPDX-License-Identifier: GPL-3.0-or-later
#include <dirent.h>
#include <dlfcn.h>
#include <sys/stat.h>
#include <time.h>

#include "platform/platform.h"

namespace platform {

// The address of this very function makes dladdr report the shared object that holds it, which is
// the plug-in's own binary rather than the host's executable. The result is empty when dladdr
// cannot tell.
std::string ModulePath() {
  Dl_info info{};
  if (dladdr(reinterpret_cast<void*>(&ModulePath), &info) == 0 || info.dli_fname == nullptr) {
    return {};
  }
  return info.dli_fname;
}

// CLOCK_MONOTONIC does not jump when the wall clock is set. For example, 5 s and 250000000 ns
// become 5250.
std::int64_t MilliClock() noexcept {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

const char* LogFilePath() noexcept { return "/olvy.log.txt"; }

int Beep(int, int) noexcept { return 1; }

bool ListDirectory(const std::string& folder,
                   const std::function<void(const char* name)>& visit) {
  DIR* dir = opendir(folder.c_str());
  if (dir == nullptr) return false;
  while (const dirent* entry = readdir(dir)) visit(entry->d_name);
  closedir(dir);
  return true;
}

bool IsRegularEntry(const std::string& path) noexcept {
  struct stat info{};
  // stat follows symbolic links, and anything that is not a directory, a device included, counts
  // here.
  return stat(path.c_str(), &info) == 0 && !S_ISDIR(info.st_mode);
}

}  // namespace platform
