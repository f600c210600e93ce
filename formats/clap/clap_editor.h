// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as CLAP's "clap.gui": the VST 2.4 build's panel, embedded in
// the host's X11 window or HWND (never floating), at one size for each
// scale. On Linux the host's main loop carries it: the editor's display
// connection through the host's posix-fd support, so the pointer wakes it
// at once, and a timer of the host's for the redraws; the plug-in starts
// no thread of its own. A host that offers neither gets a panel that is
// never idled, as the VST3 view without a run loop. On Windows a timer of
// the thread's message loop idles it, as the VST3 view does.
//
// CLAP calls the editor, the descriptor and the timer on the host's main
// thread alone, so what is here has one thread and needs no sharing.
#pragma once

#include <cstdint>

#include "formats/clap/interface/ext/gui.h"
#include "formats/clap/interface/ext/posix_fd_support.h"
#include "formats/clap/interface/ext/timer_support.h"

namespace formats {

class ZeftInstance;

class ClapEditor {
 public:
  // How often the editor is idled: the panel redraws 30 times a second.
  static constexpr std::uint32_t kIdleMilliseconds = 33;
  // The window system of this build, as CLAP names it.
  static const char* Api();

  explicit ClapEditor(const clap::Host* host) : host_(host) {}
  ~ClapEditor() { destroy(); }
  ClapEditor(const ClapEditor&) = delete;
  ClapEditor& operator=(const ClapEditor&) = delete;

  // From the plug-in's init(): the instance and the host's extensions.
  void init(ZeftInstance& instance);

  static bool Supports(const char* api, bool floating);
  bool create(const char* api, bool floating);
  void destroy();
  bool setScale(double scale);
  bool size(std::uint32_t& width, std::uint32_t& height) const;
  // The panel has one size at a scale: only that one is taken.
  bool setSize(std::uint32_t width, std::uint32_t height) const;
  bool setParent(const clap::Window* window);
  // The editor shows with its parent; answered while it is in one.
  bool shown() const { return open_; }
  // The open editor took a new size (a scale given while shown): the
  // host's window is asked to fit it. True when the host agreed.
  bool requestResize(int width, int height) const;

#if !defined(_WIN32)
  // The host's loop, on the main thread.
  void onFd(int fd);
  void onTimer(clap::Id timer);
#endif
  // The editor's idle: events, redraws, gestures to report.
  void idle();

 private:
  // Closes the open editor, leaving the host's loop first.
  void destroyWindow();
  // Start and stop what idles the open editor, in the system's own way.
  void startIdling();
  void stopIdling();

  const clap::Host* host_;
  ZeftInstance* instance_ = nullptr;
  const clap::HostGui* hostGui_ = nullptr;
  const clap::HostPosixFdSupport* hostFds_ = nullptr;
  const clap::HostTimerSupport* hostTimers_ = nullptr;
  bool created_ = false;
  bool open_ = false;
  // What idles the open editor: on Linux the descriptor and the host's
  // timer (-1 and not registered while not), on Windows the thread's timer.
#if defined(_WIN32)
  std::uintptr_t systemTimer_ = 0;
#else
  int fd_ = -1;
  bool timerRegistered_ = false;
  clap::Id timer_ = 0;
#endif
};

}  // namespace formats
