// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows a timer of the thread's message loop idles the editor: the
// host's loop dispatches it on the main thread, which opened the editor's
// window.
#include <windows.h>

#include <map>

#include "formats/clap/clap_editor.h"

namespace formats {
namespace {

// The open editors by their timer; touched only on the main thread.
std::map<UINT_PTR, ClapEditor*>& Timers() {
  static std::map<UINT_PTR, ClapEditor*> timers;
  return timers;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  const auto found = Timers().find(timer);
  if (found != Timers().end()) found->second->idle();
}

}  // namespace

void ClapEditor::startIdling() {
  if (systemTimer_ != 0) return;
  systemTimer_ = SetTimer(nullptr, 0, kIdleMilliseconds, &OnTimer);
  if (systemTimer_ != 0) Timers()[systemTimer_] = this;
}

void ClapEditor::stopIdling() {
  if (systemTimer_ == 0) return;
  KillTimer(nullptr, systemTimer_);
  Timers().erase(systemTimer_);
  systemTimer_ = 0;
}

}  // namespace formats
