// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/windows/win32_dpi.h"

namespace platform {
namespace {

constexpr double kBaseDpi = 96.0;  // USER_DEFAULT_SCREEN_DPI

// DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2, a handle the headers of some
// toolchains lack.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-4));

// The user32 function of that name, or null where the system has none.
template <typename Function>
Function User32(const char* name) noexcept {
  const HMODULE user32 = GetModuleHandleA("user32.dll");
  if (user32 == nullptr) return nullptr;
  // Through a plain function pointer, which any function pointer converts to.
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(user32, name)));
}

using DpiForWindow = UINT(WINAPI*)(HWND);
using DpiForSystem = UINT(WINAPI*)();
using SetAwareness = HANDLE(WINAPI*)(HANDLE);

}  // namespace

namespace win32 {

double DesktopScale(HWND window) noexcept {
  UINT dpi = 0;
  if (window != nullptr) {
    if (const auto forWindow = User32<DpiForWindow>("GetDpiForWindow")) dpi = forWindow(window);
  } else if (const auto forSystem = User32<DpiForSystem>("GetDpiForSystem")) {
    dpi = forSystem();
  }
  return dpi > 0 ? dpi / kBaseDpi : 0.0;
}

PerMonitorAwareness::PerMonitorAwareness() noexcept {
  if (const auto set = User32<SetAwareness>("SetThreadDpiAwarenessContext")) {
    previous_ = set(kPerMonitorAwareV2);
  }
}

PerMonitorAwareness::~PerMonitorAwareness() {
  if (previous_ == nullptr) return;
  if (const auto set = User32<SetAwareness>("SetThreadDpiAwarenessContext")) set(previous_);
}

}  // namespace win32
}  // namespace platform
