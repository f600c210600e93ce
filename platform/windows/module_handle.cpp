// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/module_handle.h"

#include <atomic>
#include <string>

#include "platform/platform.h"

namespace {

// Written by the loader's notifications, read by any thread afterwards.
std::atomic<HMODULE> gModule{nullptr};

}  // namespace

// Every notification (attach, detach, threads) records the handle; loading
// never fails.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  gModule.store(instance, std::memory_order_relaxed);
  return TRUE;
}

namespace platform {

HMODULE ModuleHandle() noexcept { return gModule.load(std::memory_order_relaxed); }

std::string ModulePath() {
  char path[MAX_PATH] = {};
  const DWORD length = GetModuleFileNameA(ModuleHandle(), path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return std::string(path, length);
}

}  // namespace platform
