// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/vest_editor.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "gui/editor_scale.h"
#include "gui/toolkit/frame.h"
#include "gui/toolkit/scale.h"
#include "gui/vest_view.h"
#include "platform/platform.h"
#include "plugin/cvest.h"
#include "plugin/guarded.h"

CVeSTEditor::CVeSTEditor(CVeST* plugin, std::int32_t width, std::int32_t height) noexcept
    : AEffGUIEditor(plugin), plugin(plugin), width(width), height(height) {
  rect = {0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
}

// The desktop is asked only when it is needed, and only by an open window:
// on X11 that takes a connection to the server. Before, the last answer
// any editor of the process had stands for it.
bool CVeSTEditor::asksDesktop() const noexcept {
  return hostScale_ == 0.0 && ScaleFromText(std::getenv(kScaleVariable)) == 0.0;
}

double CVeSTEditor::chosenScale(double desktop) const {
  return ChosenScale(hostScale_, std::getenv(kScaleVariable), desktop);
}

bool CVeSTEditor::takeScale(double scale) {
  if (scale == scale_) return false;
  if (frame != nullptr) frame->setScale(scale);
  scale_ = scale;
  const auto pixels = [scale](std::int32_t units) {
    return static_cast<std::int16_t>(std::lround(units * scale));
  };
  rect = {0, 0, pixels(height), pixels(width)};
  return true;
}

void CVeSTEditor::askHostToResize() {
  if (frame != nullptr && frame->getSystemWindow() != nullptr) {
    plugin->sizeWindow(rect.right, rect.bottom);
  }
}

bool CVeSTEditor::getRect(ERect** rect) {
  if (frame == nullptr) takeScale(chosenScale(RememberedDesktopScale()));
  return AEffGUIEditor::getRect(rect);
}

bool CVeSTEditor::setHostScale(double scale) {
  const double usable = UsableScale(scale);
  if (usable == 0.0) return false;
  hostScale_ = usable;
  if (frame != nullptr && takeScale(usable)) askHostToResize();
  return true;
}

// A host that opens again without closing gets a fresh window; the old one
// is released first. The frame and its view are made whole or not at all.
bool CVeSTEditor::open(void* parentWindow) {
  close();
  AEffGUIEditor::open(parentWindow);
  const CRect size{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  // Off screen (snapshots, tests) the desktop does not apply.
  const bool onScreen = parentWindow != nullptr;
  bool rescaled = takeScale(chosenScale(onScreen ? RememberedDesktopScale() : 0.0));
  std::unique_ptr<CFrame, CForget> made(new CFrame(size, parentWindow, this, scale_));
  std::unique_ptr<CVeSTView, CForget> madeView(new CVeSTView(size, plugin));
  made->addView(madeView.get());
  view = madeView.release();
  frame = made.release();
  // The host sized its window from the rectangle it was given; a scale
  // that differs now (the window's desktop is not the one last seen) is
  // taken before the first paint and reported.
  if (onScreen && asksDesktop()) {
    const double desktop = frame->getDesktopScale();
    RememberDesktopScale(desktop);
    rescaled = takeScale(chosenScale(desktop)) || rescaled;
  }
  if (rescaled) askHostToResize();
  return true;
}

void CVeSTEditor::close() {
  if (view != nullptr && plugin->callbacks.OnEditorClose != nullptr) {
    plugin->callbacks.OnEditorClose(plugin);
  }
  view = nullptr;
  AEffGUIEditor::close();
}

void CVeSTEditor::idle() {
  if (frame != nullptr && view != nullptr && plugin->callbacks.OnIdle != nullptr) {
    plugin->callbacks.OnIdle(plugin);
  }
  AEffGUIEditor::idle();
}

static CVeSTEditor* EditorOf(CVeST* host) noexcept {
  return host == nullptr ? nullptr : static_cast<CVeSTEditor*>(host->getEditor());
}

std::int32_t VeST_CreateEditor(CVeST* host, std::int32_t width, std::int32_t height) noexcept {
  if (host == nullptr || host->getEditor() != nullptr) return 0;
  return Guarded(0, [&] {
    new CVeSTEditor(host, width, height);  // registers itself; the plug-in object owns it
    return 1;
  });
}

std::int32_t VeST_GetEditorSize(CVeST* host, std::int32_t* width, std::int32_t* height) noexcept {
  const CVeSTEditor* editor = EditorOf(host);
  if (editor == nullptr) return 0;
  if (width != nullptr) *width = editor->width;
  if (height != nullptr) *height = editor->height;
  return 1;
}

std::int32_t VeST_Redraw(CVeST* host) noexcept {
  const CVeSTEditor* editor = EditorOf(host);
  if (editor == nullptr || editor->view == nullptr) return 0;
  editor->view->invalidRect(editor->view->bounds);
  return 1;
}
