// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in's editor: a frame with one view over the whole window, made
// on every open and released on close, and the host services that concern
// the editor as a whole. Its size is in view units; on screen it is scale
// times as large (gui/editor_scale.h says where the scale comes from).
#pragma once

#include <cstdint>

#include "gui/toolkit/aeffguieditor.h"

class CVeST;
class CVeSTView;

class CVeSTEditor : public AEffGUIEditor {
 public:
  CVeSTEditor(CVeST* plugin, std::int32_t width, std::int32_t height) noexcept;

  // The size in pixels: of the open editor, or of one opened now at the
  // scale the host or the user gave, else the desktop's as last read
  // (RememberedDesktopScale); never connects to the desktop.
  bool getRect(ERect** rect) override;
  // A parent of null opens the editor off screen (snapshots and tests),
  // where the desktop's scale does not apply. On screen the window reads
  // the desktop's scale on its own connection; a scale that differs from
  // the size reported before is taken before the first paint, and the host
  // is asked to resize.
  bool open(void* parentWindow) override;
  void close() override;
  // Runs the runtime's idle timer while the window is open, then lets the
  // frame handle events and repaint.
  void idle() override;

  // What the host says the scale is. An open editor takes it at once: its
  // window takes the new size and the host is asked to resize its own.
  // False, changing nothing, for what is no scale (UsableScale).
  bool setHostScale(double scale);
  double getScale() const noexcept { return scale_; }

  CVeST* plugin;
  CVeSTView* view = nullptr;
  std::int32_t width;
  std::int32_t height;

 private:
  // Whether neither the host nor the user said: the desktop decides.
  bool asksDesktop() const noexcept;
  // The scale the host, the user and then that desktop scale choose.
  double chosenScale(double desktop) const;
  // The scale of the open editor, or of the size last reported: the frame
  // and the rectangle follow. True when it changed.
  bool takeScale(double scale);
  // Asks the host to fit its window to the rectangle, when there is a
  // window on screen.
  void askHostToResize();

  double hostScale_ = 0.0;  // 0 until the host says
  double scale_ = 1.0;
};

std::int32_t VeST_CreateEditor(CVeST* host, std::int32_t width, std::int32_t height) noexcept;
std::int32_t VeST_GetEditorSize(CVeST* host, std::int32_t* width, std::int32_t* height) noexcept;
// Makes the open view repaint at the frame's next idle.
std::int32_t VeST_Redraw(CVeST* host) noexcept;
