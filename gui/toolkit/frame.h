// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's surface: holds views, paints them into a pixel buffer and
// shows it in a child window of the host's window, or keeps it off screen
// when there is no parent (snapshots, tests). Reference-counted; dropping
// the last reference closes the window and releases the views. Views and
// events are in view units; the pixels and the window are `scale` times as
// large (scale.h), and pointer positions are mapped back.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/toolkit/geometry.h"
#include "gui/toolkit/pixel_buffer.h"
#include "gui/toolkit/reference_counter.h"
#include "platform/native_window.h"
#include "plugin/vst/aeffect.h"

class CView;

class CFrame : public CReferenceCounter, private platform::NativeWindowClient {
 public:
  // size is (0, 0, width, height); parentWindow the host's window or null.
  CFrame(const CRect& size, void* parentWindow, void* editor, double scale = 1.0);

  const CRect& getViewSize() const noexcept { return size_; }
  double getScale() const noexcept { return scale_; }
  // The pixels and the window take the size of the scale, and every view is
  // drawn again.
  void setScale(double scale);
  void* getEditor() const noexcept { return editor_; }
  // The child window's system handle; null off screen.
  void* getSystemWindow() const noexcept;
  // What the desktop asks of the child window (NativeWindow::desktopScale);
  // 0 off screen.
  double getDesktopScale() const noexcept;
  // What turns readable when the window has events for idle(); -1 off
  // screen and where the system delivers them itself.
  int getEventSource() const noexcept;

  // Takes over the caller's reference to view; when it throws, the
  // reference stays with the caller.
  void addView(CView* view);

  // Window events, then a repaint of what became invalid.
  void idle();
  void invalidRect(const CRect& rect) noexcept;
  // Paints every view now and hands out the pixels.
  const CPixelBuffer& render();

  // Pointer and keys, in frame coordinates; the window reports here too.
  void mouseDown(const CPoint& where, std::int32_t buttons);
  void mouseUp(const CPoint& where, std::int32_t buttons);
  void mouseMoved(const CPoint& where, std::int32_t buttons);
  // True when a view used the wheel.
  bool mouseWheel(const CPoint& where, double distance, std::int32_t buttons);
  std::int32_t onKeyDown(const VstKeyCode& key);
  std::int32_t onKeyUp(const VstKeyCode& key);

 private:
  ~CFrame() override;

  void windowExposed(int x, int y, int width, int height) override;
  void pointerPressed(double x, double y, std::int32_t buttons) override;
  void pointerReleased(double x, double y, std::int32_t buttons) override;
  void pointerMoved(double x, double y, std::int32_t buttons) override;
  bool pointerWheeled(double x, double y, double notches, std::int32_t buttons) override;
  void pointerCaptureLost() override;

  void paint(const CRect& area);
  CView* viewAt(const CPoint& where) const noexcept;
  void releaseCapture() noexcept;

  CRect pixels(const CRect& rect) const noexcept {
    return {rect.left * scale_, rect.top * scale_, rect.right * scale_, rect.bottom * scale_};
  }
  // The smallest whole-pixel rectangle holding a view rectangle.
  CRect pixelArea(const CRect& rect) const noexcept;
  CRect pixelBounds() const noexcept;

  CRect size_;
  void* editor_;
  double scale_;
  CPixelBuffer pixels_;
  std::vector<CView*> views_;
  CView* captured_ = nullptr;
  // The press that took the capture, and where the pointer was last seen:
  // a capture lost is released there.
  std::int32_t capturedButtons_ = 0;
  CPoint lastPointer_;
  CRect invalid_;  // in pixels
  std::unique_ptr<platform::NativeWindow> window_;
};
