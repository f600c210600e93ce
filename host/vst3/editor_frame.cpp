// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/editor_frame.h"

#include <algorithm>

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace vst3 {

// The view's onSize is asked first. Only when it returns kResultOk is the callback told the width
// and height taken from the rectangle: {left 0, top 0, right 800, bottom 600} gives 800 × 600. A
// refused size returns kResultFalse and the callback is not called.
tresult EditorFrame::resizeView(IPlugView* view, ViewRect* newSize) {
  if (view == nullptr || newSize == nullptr) return kInvalidArgument;
  if (view->onSize(newSize) != kResultOk) return kResultFalse;
  if (resized_) resized_(newSize->right - newSize->left, newSize->bottom - newSize->top);
  return kResultOk;
}

#if defined(_WIN32)
// On Windows this has nothing to do.
void EditorFrame::pump() {}
#else
namespace {

// Takes the handler's registrations out; refused when it has none.
template <typename Registration, typename Handler>
tresult Unregister(std::vector<Registration>& registrations, Handler* handler) {
  // remove_if gathers every registration of the handler at the tail and erase drops them together,
  // so a handler with several descriptors loses all of them in one call.
  const auto first = std::remove_if(registrations.begin(), registrations.end(),
                                    [&](const Registration& r) { return r.handler == handler; });
  if (first == registrations.end()) return kInvalidArgument;
  registrations.erase(first, registrations.end());
  return kResultOk;
}

}  // namespace

tresult EditorFrame::registerEventHandler(IEventHandler* handler, int fd) {
  if (handler == nullptr || fd < 0) return kInvalidArgument;
  handlers_.push_back({handler, fd});
  return kResultOk;
}

tresult EditorFrame::unregisterEventHandler(IEventHandler* handler) {
  return Unregister(handlers_, handler);
}

tresult EditorFrame::registerTimer(ITimerHandler* handler, uint64 milliseconds) {
  if (handler == nullptr || milliseconds == 0) return kInvalidArgument;
  const std::chrono::milliseconds interval(milliseconds);
  // The first call falls one interval after registration, not at once.
  timers_.push_back({handler, interval, std::chrono::steady_clock::now() + interval});
  return kResultOk;
}

tresult EditorFrame::unregisterTimer(ITimerHandler* handler) { return Unregister(timers_, handler); }

// A handler may unregister itself or others while it is called, so each
// turn works on a copy and calls only those still registered.
void EditorFrame::pump() {
  const std::vector<Handler> handlers = handlers_;
  for (const Handler& h : handlers) {
    pollfd descriptor{h.fd, POLLIN, 0};
    // poll with a timeout of zero never blocks the idle call. A descriptor that is not readable is
    // skipped this turn.
    if (poll(&descriptor, 1, 0) <= 0 || (descriptor.revents & POLLIN) == 0) continue;
    const bool registered = std::any_of(handlers_.begin(), handlers_.end(), [&](const Handler& r) {
      return r.handler == h.handler && r.fd == h.fd;
    });
    if (registered) h.handler->onFDIsSet(h.fd);
  }
  // now is read once, so every timer in this turn is judged against the same instant.
  const auto now = std::chrono::steady_clock::now();
  const std::vector<Timer> timers = timers_;
  for (const Timer& t : timers) {
    if (t.due > now) continue;
    auto registered = std::find_if(timers_.begin(), timers_.end(),
                                   [&](const Timer& r) { return r.handler == t.handler; });
    if (registered == timers_.end()) continue;
    // The next due time counts from now, not from the old due time. A 10 ms timer pumped 35 ms
    // late fires once, not three times, and is next due 10 ms later. The due time is stored before
    // onTimer, so the iterator is never touched after the handler has run and may have changed
    // timers_.
    registered->due = now + t.interval;
    t.handler->onTimer();
  }
}
#endif

}  // namespace vst3
