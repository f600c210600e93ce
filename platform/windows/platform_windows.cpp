// SPDX-License-Identifier: GPL-3.0-or-later
#include <windows.h>

#include "platform/platform.h"

namespace platform {

// GetTickCount64 counts from boot in 64 bits, so it does not turn over as the 32-bit GetTickCount
// does after about 49.7 days.
std::int64_t MilliClock() noexcept { return static_cast<std::int64_t>(GetTickCount64()); }

// No drive letter: the root of the drive of the process's current folder.
const char* LogFilePath() noexcept { return "\\olvy.log.txt"; }

int Beep(int hertz, int milliseconds) noexcept {
  // The system's answer is nonzero when the tone sounded and zero when it failed.
  return ::Beep(static_cast<DWORD>(hertz), static_cast<DWORD>(milliseconds));
}

bool ListDirectory(const std::string& folder,
                   const std::function<void(const char* name)>& visit) {
  if (folder.empty()) return false;
  const bool hasSeparator = IsPathSeparator(folder.back());
  // A folder ending in either slash gets only the wildcard; "C:\dir" becomes "C:\dir\*".
  const std::string pattern = folder + (hasSeparator ? "*" : "\\*");
  WIN32_FIND_DATAA entry{};
  HANDLE search = FindFirstFileA(pattern.c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) return false;
  // FindFirstFileA has already filled entry with the first match, so each entry is visited before
  // advancing; "." and ".." are visited as well.
  do {
    visit(entry.cFileName);
  } while (FindNextFileA(search, &entry));
  FindClose(search);
  return true;
}

bool IsRegularEntry(const std::string& path) noexcept {
  const DWORD attributes = GetFileAttributesA(path.c_str());
  // A missing path gives INVALID_FILE_ATTRIBUTES, whose bits include the directory bit, so it must
  // be tested first.
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

}  // namespace platform
