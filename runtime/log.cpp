// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/log.h"

#include <atomic>
#include <cstdio>

#include "platform/platform.h"

namespace {

// Set by RedirectLog and read on every LogLine; being atomic, a redirect stored on one thread is
// seen whole by another.
std::atomic<const char*> redirected{nullptr};

}  // namespace

std::int32_t LogLine(const char* text) noexcept {
  const char* path = redirected.load();
  return LogLineTo(path != nullptr ? path : platform::LogFilePath(), text);
}

void RedirectLog(const char* path) noexcept { redirected.store(path); }

std::int32_t LogLineTo(const char* path, const char* text) noexcept {
  std::FILE* file = std::fopen(path, "a");
  if (file == nullptr) return 0;
  // A null text still writes an empty line.
  std::fprintf(file, "%s\n", text == nullptr ? "" : text);
  std::fclose(file);
  // The beep sounds only after the line was written and closed.
  return platform::Beep(2000, 200);
}
