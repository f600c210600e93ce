// SPDX-License-Identifier: GPL-3.0-or-later
// The window side of a host for plug-in editors: a top-level X11 window of
// the validator's own, which the editor opens in, and the idle calls and
// repaints a host gives an open editor. Used from one thread at a time.
#pragma once

#include <memory>
#include <string>

#include "host/plugin_host.h"

namespace host::validator {

class EditorHost {
 public:
  // Empty when there is no display to open windows on (no DISPLAY, or the
  // server does not answer): the editor checks are then skipped.
  static std::unique_ptr<EditorHost> Connect();
  ~EditorHost();
  EditorHost(const EditorHost&) = delete;
  EditorHost& operator=(const EditorHost&) = delete;

  // effEditGetRect and effEditOpen in the parent window, sized to the
  // editor. Returns "" when the editor opened, otherwise what went wrong.
  std::string Open(Plugin& plugin);
  void Close(Plugin& plugin);
  // One idle call, after asking every window of the editor to repaint, and
  // the server's events handled.
  void IdleAndRepaint(Plugin& plugin);
  // Windows the editor has inside the parent window.
  int EditorWindowCount();
  // X protocol errors caused so far, by the plug-in or the validator.
  int ProtocolErrors() const;

 private:
  struct Connection;
  explicit EditorHost(std::unique_ptr<Connection> connection);
  std::unique_ptr<Connection> connection_;
};

}  // namespace host::validator
