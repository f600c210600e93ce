// SPDX-License-Identifier: GPL-3.0-or-later
// Temporary files that must not outlive the process, whatever ends it.
// Once installed, a signal that ends a process (Ctrl-C, SIGTERM, a closed
// terminal's SIGHUP, SIGQUIT, a broken pipe, a crash in a plug-in) removes
// the temporary files still registered, then ends the process by that same
// signal, as shells expect (a loop over files stops at Ctrl-C; `$?` is
// 128 + the signal's number). What a finished output replaced is never
// touched: only files not yet renamed into place are removed.
#pragma once

#include <signal.h>

#include <string>

namespace host {

// Installs the handlers; call it once, before any thread starts.
void InstallSignalCleanup();

// While one lives, the signals that end a process wait for the calling
// thread: a temporary file made and registered under it is never left
// between the two.
class EndingSignalsHeld {
 public:
  EndingSignalsHeld();
  ~EndingSignalsHeld();
  EndingSignalsHeld(const EndingSignalsHeld&) = delete;
  EndingSignalsHeld& operator=(const EndingSignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// A temporary file removed if a signal ends the process before the file is
// forgotten. Any thread may register and forget; the handler reads the
// registrations, which stay valid while it runs.
class TemporaryFileRegistration {
 public:
  explicit TemporaryFileRegistration(const std::string& path);
  ~TemporaryFileRegistration();
  TemporaryFileRegistration(const TemporaryFileRegistration&) = delete;
  TemporaryFileRegistration& operator=(const TemporaryFileRegistration&) = delete;

 private:
  int slot_ = -1;  // -1: every slot was taken, the file is not covered
};

}  // namespace host
