// SPDX-License-Identifier: GPL-3.0-or-later
// On Windows a timer of the thread's message loop idles the editor: the
// host's loop dispatches it on the thread that opened the view, which is
// also the thread of the editor's window.
#include <windows.h>

#include <map>

#include "formats/vst3/vst3_effect.h"
#include "formats/vst3/vst3_view.h"

namespace formats {
namespace {

// The open views by their timer; touched only on the editor's thread.
std::map<UINT_PTR, Vst3View*>& Timers() {
  static std::map<UINT_PTR, Vst3View*> timers;
  return timers;
}

void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  const auto found = Timers().find(timer);
  if (found != Timers().end()) found->second->idle();
}

}  // namespace

void Vst3View::startIdling() {
  if (timer_ != 0) return;
  timer_ = SetTimer(nullptr, 0, kIdleMilliseconds, &OnTimer);
  if (timer_ != 0) Timers()[timer_] = this;
}

void Vst3View::stopIdling() {
  if (timer_ == 0) return;
  KillTimer(nullptr, timer_);
  Timers().erase(timer_);
  timer_ = 0;
}

}  // namespace formats
