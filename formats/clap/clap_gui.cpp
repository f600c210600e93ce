// SPDX-License-Identifier: GPL-3.0-or-later
// "clap.gui", and on Linux the host loop's callbacks
// ("clap.posix-fd-support", "clap.timer-support"): each entry finds the
// plug-in's editor and runs guarded.
#include "formats/clap/clap_extensions.h"
#include "formats/clap/clap_plugin.h"
#include "plugin/guarded.h"

namespace formats {
namespace {

// Runs body on the plug-in's editor; neutral when there is none or it throws.
template <typename Result, typename Body>
Result OnEditor(const clap::Plugin* plugin, Result neutral, Body body) noexcept {
  ClapPlugin* self = ClapPlugin::Of(plugin);
  return self == nullptr ? neutral : Guarded(neutral, [&] { return body(self->editor()); });
}

template <typename Body>
void OnEditor(const clap::Plugin* plugin, Body body) noexcept {
  if (ClapPlugin* self = ClapPlugin::Of(plugin)) Guarded([&] { body(self->editor()); });
}

bool IsApiSupported(const clap::Plugin*, const char* api, bool floating) noexcept {
  return ClapEditor::Supports(api, floating);
}

bool GetPreferredApi(const clap::Plugin*, const char** api, bool* floating) noexcept {
  if (api == nullptr || floating == nullptr) return false;
  *api = ClapEditor::Api();
  *floating = false;
  return true;
}

bool Create(const clap::Plugin* plugin, const char* api, bool floating) noexcept {
  return OnEditor(plugin, false, [&](ClapEditor& e) { return e.create(api, floating); });
}

void Destroy(const clap::Plugin* plugin) noexcept {
  OnEditor(plugin, [](ClapEditor& e) { e.destroy(); });
}

bool SetScale(const clap::Plugin* plugin, double scale) noexcept {
  return OnEditor(plugin, false, [&](ClapEditor& e) { return e.setScale(scale); });
}

bool GetSize(const clap::Plugin* plugin, std::uint32_t* width, std::uint32_t* height) noexcept {
  if (width == nullptr || height == nullptr) return false;
  return OnEditor(plugin, false, [&](ClapEditor& e) { return e.size(*width, *height); });
}

// The panel has one size at each scale.
bool CanResize(const clap::Plugin*) noexcept { return false; }
bool GetResizeHints(const clap::Plugin*, clap::GuiResizeHints*) noexcept { return false; }
bool AdjustSize(const clap::Plugin*, std::uint32_t*, std::uint32_t*) noexcept { return false; }

bool SetSize(const clap::Plugin* plugin, std::uint32_t width, std::uint32_t height) noexcept {
  return OnEditor(plugin, false, [&](ClapEditor& e) { return e.setSize(width, height); });
}

bool SetParent(const clap::Plugin* plugin, const clap::Window* window) noexcept {
  return OnEditor(plugin, false, [&](ClapEditor& e) { return e.setParent(window); });
}

// Embedded only: there is no window of ZEFT's own to be transient or titled.
bool SetTransient(const clap::Plugin*, const clap::Window*) noexcept { return false; }
void SuggestTitle(const clap::Plugin*, const char*) noexcept {}

// The embedded panel shows and hides with the host's window.
bool ShowOrHide(const clap::Plugin* plugin) noexcept {
  return OnEditor(plugin, false, [](ClapEditor& e) { return e.shown(); });
}

#if !defined(_WIN32)
void OnFd(const clap::Plugin* plugin, int fd, std::uint32_t) noexcept {
  OnEditor(plugin, [&](ClapEditor& e) { e.onFd(fd); });
}

void OnTimer(const clap::Plugin* plugin, clap::Id timer) noexcept {
  OnEditor(plugin, [&](ClapEditor& e) { e.onTimer(timer); });
}
#endif

}  // namespace

const clap::PluginGui& ClapGui() {
  static const clap::PluginGui gui{
      &IsApiSupported, &GetPreferredApi, &Create,       &Destroy,   &SetScale,
      &GetSize,        &CanResize,       &GetResizeHints, &AdjustSize, &SetSize,
      &SetParent,      &SetTransient,    &SuggestTitle, &ShowOrHide, &ShowOrHide};
  return gui;
}

#if !defined(_WIN32)
const clap::PluginPosixFdSupport& ClapPosixFdSupport() {
  static const clap::PluginPosixFdSupport fds{&OnFd};
  return fds;
}

const clap::PluginTimerSupport& ClapTimerSupport() {
  static const clap::PluginTimerSupport timers{&OnTimer};
  return timers;
}
#endif

}  // namespace formats
