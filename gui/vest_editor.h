// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in's editor: a frame with one view over the whole window, made
// on every open and released on close, and the host services that concern
// the editor as a whole.
#pragma once

#include <cstdint>

#include "gui/toolkit/aeffguieditor.h"

class CVeST;
class CVeSTView;

class CVeSTEditor : public AEffGUIEditor {
 public:
  CVeSTEditor(CVeST* plugin, std::int32_t width, std::int32_t height) noexcept;

  // A parent of null opens the editor off screen (snapshots and tests).
  bool open(void* parentWindow) override;
  void close() override;
  // Runs the runtime's idle timer while the window is open, then lets the
  // frame handle events and repaint.
  void idle() override;

  CVeST* plugin;
  CVeSTView* view = nullptr;
  std::int32_t width;
  std::int32_t height;
};

std::int32_t VeST_CreateEditor(CVeST* host, std::int32_t width, std::int32_t height) noexcept;
std::int32_t VeST_GetEditorSize(CVeST* host, std::int32_t* width, std::int32_t* height) noexcept;
// Makes the open view repaint at the frame's next idle.
std::int32_t VeST_Redraw(CVeST* host) noexcept;
