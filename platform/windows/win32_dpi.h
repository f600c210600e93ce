// SPDX-License-Identifier: GPL-3.0-or-later
// Screen density on Windows. The functions come from user32 when the
// system has them (Windows 10 1607 and later), looked up at run time so
// that the library still loads on older systems, which answer nothing.
#pragma once

#include <windows.h>

namespace platform::win32 {

// The scale the desktop asks of window in pixels per 96-dpi pixel (of new
// windows without one); 0 when the system says nothing.
double DesktopScale(HWND window) noexcept;

// While it lives, windows this thread makes are aware of each monitor's
// density (per-monitor v2): the editor's own window and nothing else of the
// host's. Windows keeps a child window in its parent's awareness unless
// the host allows mixed ones, so in a host that is not aware the editor is
// scaled with it.
class PerMonitorAwareness {
 public:
  PerMonitorAwareness() noexcept;
  ~PerMonitorAwareness();
  PerMonitorAwareness(const PerMonitorAwareness&) = delete;
  PerMonitorAwareness& operator=(const PerMonitorAwareness&) = delete;

 private:
  void* previous_ = nullptr;
};

}  // namespace platform::win32
