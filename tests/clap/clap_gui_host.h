// SPDX-License-Identifier: GPL-3.0-or-later
// A CLAP host for the editor's tests: it offers "clap.gui" (the plug-in's
// resize requests recorded) and "clap.params" (flush requests counted),
// and, unless made without its loop, "clap.posix-fd-support" and
// "clap.timer-support", which Pump() runs as a host's main loop does: the
// plug-in's on_fd for a registered descriptor that is readable, its
// on_timer for a timer that is due.
#pragma once

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "formats/clap/interface/ext/gui.h"
#include "formats/clap/interface/ext/params.h"
#include "formats/clap/interface/ext/posix_fd_support.h"
#include "formats/clap/interface/ext/timer_support.h"

namespace clap_test {

class GuiHost {
 public:
  explicit GuiHost(bool offersLoop = true);
  GuiHost(const GuiHost&) = delete;
  GuiHost& operator=(const GuiHost&) = delete;

  const clap::Host& host() const { return host_; }
  // The plug-in whose callbacks Pump() calls.
  void Serve(const clap::Plugin* plugin) { plugin_ = plugin; }
  void Pump();
  // Descriptors and timers still registered (a closed editor leaves none).
  std::size_t registrations() const { return fds_.size() + timers_.size(); }

  std::pair<std::uint32_t, std::uint32_t> requestedSize{};  // the last resize asked for
  std::size_t flushRequests = 0;

 private:
  struct Timer {
    clap::Id id;
    std::chrono::milliseconds period;
    std::chrono::steady_clock::time_point due;
  };
  static GuiHost& Of(const clap::Host* host);
  static const void* Extension(const clap::Host* host, const char* id);
  void PumpFds();
  void PumpTimers();

  bool offersLoop_;
  clap::Host host_;
  const clap::Plugin* plugin_ = nullptr;
  std::vector<int> fds_;
  std::vector<Timer> timers_;
  clap::Id nextTimer_ = 1;
};

}  // namespace clap_test
