// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/vest_editor.h"

#include <memory>


#include "gui/toolkit/frame.h"
#include "gui/vest_view.h"
#include "plugin/cvest.h"
#include "plugin/guarded.h"

CVeSTEditor::CVeSTEditor(CVeST* plugin, std::int32_t width, std::int32_t height) noexcept
    : AEffGUIEditor(plugin), plugin(plugin), width(width), height(height) {
  rect = {0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)};
}

// A host that opens again without closing gets a fresh window; the old one
// is released first. The frame and its view are made whole or not at all.
bool CVeSTEditor::open(void* parentWindow) {
  close();
  AEffGUIEditor::open(parentWindow);
  const CRect size{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
  std::unique_ptr<CFrame, CForget> made(new CFrame(size, parentWindow, this));
  std::unique_ptr<CVeSTView, CForget> madeView(new CVeSTView(size, plugin));
  made->addView(madeView.get());
  view = madeView.release();
  frame = made.release();
  return true;
}

void CVeSTEditor::close() {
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
