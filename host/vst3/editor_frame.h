// SPDX-License-Identifier: GPL-3.0-or-later
// What a host gives a plug-in's view: the frame it may ask to resize, and
// on Linux the run loop that carries the view's file descriptors and
// timers. A VST 2.4 host idles its editors instead of running a loop, so
// pump() does one turn of the loop at each idle call.
#pragma once

#include <chrono>
#include <functional>
#include <vector>

#include "formats/vst3/com_object.h"
#include "formats/vst3/interface/view.h"

namespace vst3 {

#if defined(_WIN32)
using EditorFrameBase = HostObject<IPlugFrame>;
#else
using EditorFrameBase = HostObject<IPlugFrame, IRunLoop>;
#endif

class EditorFrame final : public EditorFrameBase {
 public:
  // resized is told the new size after the view accepted it.
  explicit EditorFrame(std::function<void(int width, int height)> resized)
      : resized_(std::move(resized)) {}

  tresult VST3_API resizeView(IPlugView* view, ViewRect* newSize) override;

#if !defined(_WIN32)
  tresult VST3_API registerEventHandler(IEventHandler* handler, int fd) override;
  tresult VST3_API unregisterEventHandler(IEventHandler* handler) override;
  tresult VST3_API registerTimer(ITimerHandler* handler, uint64 milliseconds) override;
  tresult VST3_API unregisterTimer(ITimerHandler* handler) override;
#endif

  // Calls the handlers whose descriptors are readable and the timers that
  // are due; on Windows the system's message loop does this instead.
  void pump();
  // Handlers and timers still registered (a closed view leaves none).
  std::size_t registrations() const { return handlers_.size() + timers_.size(); }

 private:
  struct Handler {
    IEventHandler* handler;
    int fd;
  };
  struct Timer {
    ITimerHandler* handler;
    std::chrono::milliseconds interval;
    std::chrono::steady_clock::time_point due;
  };

  std::function<void(int, int)> resized_;
  std::vector<Handler> handlers_;
  std::vector<Timer> timers_;
};

}  // namespace vst3
