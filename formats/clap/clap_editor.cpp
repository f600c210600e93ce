// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/clap/clap_editor.h"

#include <cstring>

#include "formats/common/zeft_instance.h"

namespace formats {

// One window API per platform, Win32 on Windows and X11 elsewhere; Supports and setParent accept
// only this one.
const char* ClapEditor::Api() {
#if defined(_WIN32)
  return clap::kWindowApiWin32;
#else
  return clap::kWindowApiX11;
#endif
}

void ClapEditor::init(ZeftInstance& instance) {
  instance_ = &instance;
  // Without getExtension no host extension is asked for; any of the three may stay null, so their
  // users check them first.
  if (host_->getExtension == nullptr) return;
  hostGui_ = static_cast<const clap::HostGui*>(host_->getExtension(host_, clap::kExtGui));
  hostFds_ = static_cast<const clap::HostPosixFdSupport*>(
      host_->getExtension(host_, clap::kExtPosixFdSupport));
  hostTimers_ = static_cast<const clap::HostTimerSupport*>(
      host_->getExtension(host_, clap::kExtTimerSupport));
}

// The panel lives in the host's window: there is no floating one.
bool ClapEditor::Supports(const char* api, bool floating) {
  return api != nullptr && !floating && std::strcmp(api, Api()) == 0;
}

bool ClapEditor::create(const char* api, bool floating) {
  // Creation needs init to have run, and succeeds once until destroy clears created_.
  if (created_ || instance_ == nullptr || !Supports(api, floating)) return false;
  created_ = true;
  return true;
}

void ClapEditor::destroy() {
  destroyWindow();
  created_ = false;
}

// Idling stops before the editor closes, while open_ is still true, so no idle call reaches
// idleEditor during or after the close.
void ClapEditor::destroyWindow() {
  if (!open_) return;
  stopIdling();
  instance_->closeEditor();
  open_ = false;
}

bool ClapEditor::setScale(double scale) {
  return created_ && instance_->setEditorScale(scale);
}

bool ClapEditor::size(std::uint32_t& width, std::uint32_t& height) const {
  int w = 0, h = 0;
  if (!created_ || !instance_->editorSize(w, h)) return false;
  width = static_cast<std::uint32_t>(w);
  height = static_cast<std::uint32_t>(h);
  return true;
}

// The host cannot resize the panel: only the size the panel already has is accepted.
bool ClapEditor::setSize(std::uint32_t width, std::uint32_t height) const {
  std::uint32_t w = 0, h = 0;
  return size(w, h) && w == width && h == height;
}

bool ClapEditor::setParent(const clap::Window* window) {
  // A second setParent while the editor is open fails.
  if (!created_ || open_ || window == nullptr || !Supports(window->api, false)) return false;
#if defined(_WIN32)
  void* parent = window->win32;
#else
  void* parent = reinterpret_cast<void*>(window->x11);
#endif
  if (parent == nullptr || !instance_->openEditor(parent)) return false;
  // Set only after openEditor succeeded, so that destroyWindow in the handler below closes what
  // was opened.
  open_ = true;
  // The editor opens whole or not at all.
  try {
    startIdling();
  } catch (...) {
    destroyWindow();
    throw;
  }
  return true;
}

// The host answers by resizing its window, and its set_size then finds
// the panel at that size already.
bool ClapEditor::requestResize(int width, int height) const {
  if (!open_ || hostGui_ == nullptr || hostGui_->requestResize == nullptr) return false;
  return hostGui_->requestResize(host_, static_cast<std::uint32_t>(width),
                                 static_cast<std::uint32_t>(height));
}

void ClapEditor::idle() {
  // Idle calls after the window closes, or before it opens, do nothing.
  if (open_) instance_->idleEditor();
}

}  // namespace formats
