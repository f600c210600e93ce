// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of a frame that draws itself and takes mouse and key events.
// Reference-counted; a frame holds the views added to it.
#pragma once

#include <cstdint>

#include "gui/toolkit/geometry.h"
#include "gui/toolkit/reference_counter.h"
#include "plugin/vst/aeffect.h"

class CDrawContext;
class CFrame;

// Mouse button and modifier bits as views receive them.
enum CButtonState : std::int32_t {
  kLButton = 2,
  kMButton = 4,
  kRButton = 8,
  kShift = 16,
  kControl = 32,
  kAlt = 64,
  kButton4 = 256,
  kButton5 = 512,
  kDoubleClick = 1024,
};

enum CMouseEventResult : std::int32_t {
  kMouseEventNotHandled = 0,
  // Answered to a mouse-down, makes the frame send this view the moves and
  // the release that follow, even outside the window.
  kMouseEventHandled = 1,
};

class CView : public CReferenceCounter {
 public:
  explicit CView(const CRect& size) noexcept : size_(size) {}

  const CRect& getViewSize() const noexcept { return size_; }

  virtual void draw(CDrawContext* context);
  // Points are in frame coordinates.
  virtual CMouseEventResult onMouseDown(const CPoint& where, std::int32_t buttons);
  virtual CMouseEventResult onMouseUp(const CPoint& where, std::int32_t buttons);
  virtual CMouseEventResult onMouseMoved(const CPoint& where, std::int32_t buttons);
  // 1 when the key was handled.
  virtual std::int32_t onKeyDown(const VstKeyCode& key);
  virtual std::int32_t onKeyUp(const VstKeyCode& key);

  // The frame repaints the rectangle (or the whole view) at its next idle.
  void invalid() noexcept { invalidRect(size_); }
  void invalidRect(const CRect& rect) noexcept;

  void attached(CFrame* frame) noexcept { frame_ = frame; }
  void removed() noexcept { frame_ = nullptr; }

 protected:
  ~CView() override = default;

 private:
  CRect size_;
  CFrame* frame_ = nullptr;
};
