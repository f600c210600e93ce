// SPDX-License-Identifier: GPL-3.0-or-later
// A rectangle of a frame that draws itself and takes mouse and key events.
// Reference-counted; a frame holds the views added to it.
#pragma once

#include <cstdint>

#include "gui/toolkit/geometry.h"
#include "gui/toolkit/reference_counter.h"
#include "platform/pointer_protocol.h"
#include "plugin/vst/aeffect.h"

class CDrawContext;
class CFrame;

// Mouse button and modifier bits as views receive them: the window's own
// (platform/pointer_protocol.h), under the toolkit's names.
enum CButtonState : std::int32_t {
  kLButton = platform::pointer::kLeft,
  kMButton = platform::pointer::kMiddle,
  kRButton = platform::pointer::kRight,
  kShift = platform::pointer::kShift,
  kControl = platform::pointer::kControl,
  kAlt = platform::pointer::kAlt,
  kButton4 = platform::pointer::kExtra1,
  kButton5 = platform::pointer::kExtra2,
  kDoubleClick = platform::pointer::kDoubleClick,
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
  // The wheel turned by `distance` notches (up positive) with the pointer at
  // where; true when the view used it, false to leave it to the host.
  virtual bool onWheel(const CPoint& where, double distance, std::int32_t buttons);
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
