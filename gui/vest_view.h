// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's only view: it covers the whole frame and passes every event,
// unchanged, to the plug-in object's bridge entries, where the runtime
// draws and reads the mouse and the wheel.
#pragma once

#include "gui/toolkit/view.h"

class CVeST;

class CVeSTView : public CView {
 public:
  CVeSTView(const CRect& size, CVeST* plugin) noexcept;

  // The drawing services work during this call only: the plug-in object
  // holds context while the runtime draws.
  void draw(CDrawContext* context) override;
  // All handled, so the frame keeps the pointer for the view while a
  // button is held.
  CMouseEventResult onMouseDown(const CPoint& where, std::int32_t buttons) override;
  CMouseEventResult onMouseUp(const CPoint& where, std::int32_t buttons) override;
  CMouseEventResult onMouseMoved(const CPoint& where, std::int32_t buttons) override;
  // Used where the runtime says the panel takes the wheel.
  bool onWheel(const CPoint& where, double distance, std::int32_t buttons) override;
  std::int32_t onKeyDown(const VstKeyCode& key) override;
  std::int32_t onKeyUp(const VstKeyCode& key) override;

  CVeST* plugin;
  CRect bounds;
};
