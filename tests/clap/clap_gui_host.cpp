// SPDX-License-Identifier: GPL-3.0-or-later
#include "clap_gui_host.h"

#include <algorithm>
#include <cstring>

#if !defined(_WIN32)
#include <poll.h>
#endif

namespace clap_test {

// Stores this as the host's data so that Of() can find this GuiHost again from inside any
// callback. Extension answers the plug-in's requests for host extensions. The three trailing
// callbacks do nothing.
GuiHost::GuiHost(bool offersLoop)
    : offersLoop_(offersLoop),
      host_{clap::kVersion,          this, "ZEFT editor tests", "ZEFT", "", "1", &Extension,
            [](const clap::Host*) {}, [](const clap::Host*) {}, [](const clap::Host*) {}} {}

// Valid only for a host built by the constructor above, whose host data is the GuiHost itself.
GuiHost& GuiHost::Of(const clap::Host* host) { return *static_cast<GuiHost*>(host->hostData); }

// The tables are static, so their addresses stay valid after the call returns. They hold no state
// of their own: each callback reaches its GuiHost through Of(h), so one table serves every
// GuiHost.
const void* GuiHost::Extension(const clap::Host* host, const char* id) {
  static const clap::HostGui gui{
      [](const clap::Host*) {},
      [](const clap::Host* h, std::uint32_t width, std::uint32_t height) {
        // Only the latest request is kept. Returning true reports the resize as accepted, though
        // no window is changed.
        Of(h).requestedSize = {width, height};
        return true;
      },
      [](const clap::Host*) { return false; }, [](const clap::Host*) { return false; },
      [](const clap::Host*, bool) {}};
  static const clap::HostParams params{
      [](const clap::Host*, std::uint32_t) {}, [](const clap::Host*, clap::Id, std::uint32_t) {},
      [](const clap::Host* h) { ++Of(h).flushRequests; }};
  static const clap::HostPosixFdSupport fds{
      [](const clap::Host* h, int fd, std::uint32_t flags) {
        // Only read interest on a non-negative descriptor is accepted. Registering a descriptor
        // twice stores it twice, and each unregister removes one copy. Changing a descriptor's
        // flags is always refused.
        if (fd < 0 || flags != clap::kPosixFdRead) return false;
        Of(h).fds_.push_back(fd);
        return true;
      },
      [](const clap::Host*, int, std::uint32_t) { return false; },
      [](const clap::Host* h, int fd) {
        auto& fds = Of(h).fds_;
        const auto found = std::find(fds.begin(), fds.end(), fd);
        if (found == fds.end()) return false;
        fds.erase(found);
        return true;
      }};
  static const clap::HostTimerSupport timers{
      [](const clap::Host* h, std::uint32_t period, clap::Id* timer) {
        GuiHost& self = Of(h);
        // A zero period or a null out-pointer is refused before an id is used. Ids start at 1 and
        // rise, and the first call falls due one period after registering.
        if (period == 0 || timer == nullptr) return false;
        *timer = self.nextTimer_++;
        const std::chrono::milliseconds interval(period);
        self.timers_.push_back({*timer, interval, std::chrono::steady_clock::now() + interval});
        return true;
      },
      [](const clap::Host* h, clap::Id timer) {
        auto& all = Of(h).timers_;
        const auto found =
            std::find_if(all.begin(), all.end(), [&](const Timer& t) { return t.id == timer; });
        if (found == all.end()) return false;
        all.erase(found);
        return true;
      }};
  if (std::strcmp(id, clap::kExtGui) == 0) return &gui;
  if (std::strcmp(id, clap::kExtParams) == 0) return &params;
  // A host made without its loop answers null for descriptors and timers, while the editor and
  // parameters extensions stay offered.
  if (!Of(host).offersLoop_) return nullptr;
  if (std::strcmp(id, clap::kExtPosixFdSupport) == 0) return &fds;
  if (std::strcmp(id, clap::kExtTimerSupport) == 0) return &timers;
  return nullptr;
}

void GuiHost::Pump() {
  // Nothing runs until Serve() has named a plug-in. Descriptors are handled before timers.
  if (plugin_ == nullptr) return;
  PumpFds();
  PumpTimers();
}

// A callback may unregister what it was called for, so each turn works on
// a copy and calls only what is still registered.
void GuiHost::PumpFds() {
#if !defined(_WIN32)
  const auto* handler = static_cast<const clap::PluginPosixFdSupport*>(
      plugin_->getExtension(plugin_, clap::kExtPosixFdSupport));
  const std::vector<int> fds = fds_;
  for (const int fd : fds) {
    pollfd descriptor{fd, POLLIN, 0};
    // A zero timeout keeps Pump() from blocking. A descriptor that poll reports as failed or not
    // readable is skipped this turn.
    if (poll(&descriptor, 1, 0) <= 0 || (descriptor.revents & POLLIN) == 0) continue;
    if (std::find(fds_.begin(), fds_.end(), fd) != fds_.end()) {
      handler->onFd(plugin_, fd, clap::kPosixFdRead);
    }
  }
#endif
}

void GuiHost::PumpTimers() {
  const auto* handler = static_cast<const clap::PluginTimerSupport*>(
      plugin_->getExtension(plugin_, clap::kExtTimerSupport));
  // The time is read once per Pump(), so each timer fires at most once per call.
  const auto now = std::chrono::steady_clock::now();
  const std::vector<Timer> timers = timers_;
  for (const Timer& t : timers) {
    if (t.due > now) continue;
    const auto registered =
        std::find_if(timers_.begin(), timers_.end(), [&](const Timer& r) { return r.id == t.id; });
    if (registered == timers_.end()) continue;
    // A late timer is rescheduled from now, not from its due time, so missed periods are not made
    // up: a 10 ms timer due at 100 and pumped at 135 next falls due at 145. The due time is set
    // before onTimer because the callback may erase entries and invalidate registered.
    registered->due = now + t.period;
    handler->onTimer(plugin_, t.id);
  }
}

}  // namespace clap_test
