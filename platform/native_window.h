// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window on screen: a child of the window the host gives, that
// shows pixels and reports what happens to it. Events are read only when
// processEvents is called, on the caller's thread (the host's idle).
#pragma once

#include <cstdint>
#include <memory>

#include "platform/pointer_protocol.h"

namespace platform {

// What the window reports. Pointer positions are in window pixels; buttons
// and modifiers are the bits of platform/pointer_protocol.h.
class NativeWindowClient {
 public:
  virtual void windowExposed(int x, int y, int width, int height) = 0;
  virtual void pointerPressed(double x, double y, std::int32_t buttons) = 0;
  virtual void pointerReleased(double x, double y, std::int32_t buttons) = 0;
  virtual void pointerMoved(double x, double y, std::int32_t buttons) = 0;
  // The wheel turned by `notches` (pointer_protocol.h) over (x, y), with the
  // buttons held and the modifiers. False when nothing there uses it: the
  // window then leaves the event to the host's window.
  virtual bool pointerWheeled(double x, double y, double notches, std::int32_t buttons) = 0;
  // The pointer capture ended without a release reaching the window: the
  // system or another program took the pointer or the keyboard, or the
  // window stopped showing. No release will follow.
  virtual void pointerCaptureLost() = 0;

 protected:
  ~NativeWindowClient() = default;
};

// Pixels handed to present: premultiplied red, green, blue, alpha bytes in
// rows of width pixels.
struct PixelRows {
  const std::uint8_t* data;
  int width;
  int height;
};

class NativeWindow {
 public:
  virtual ~NativeWindow() = default;

  // Shows the part (x, y, width, height) of pixels at the same place.
  virtual void present(const PixelRows& pixels, int x, int y, int width, int height) = 0;
  // Takes a new size in pixels; what it shows is presented again after.
  virtual void resize(int width, int height) = 0;
  // Reads every pending event and reports it to the client.
  virtual void processEvents() = 0;
  // While captured, moves and the release outside the window still arrive.
  virtual void capturePointer() = 0;
  virtual void releasePointer() = 0;
  // The system's handle of the child window.
  virtual void* handle() const noexcept = 0;
  // A descriptor that turns readable when events wait for processEvents,
  // for hosts that run their own event loop; -1 where the system hands
  // the events over itself.
  virtual int eventSource() const noexcept { return -1; }
  // The scale the desktop asks of this window, in pixels per 96-dpi pixel;
  // 0 when it says nothing. Windows: the window's DPI; X11: Xft.dpi from
  // the X resource database, otherwise GDK_SCALE. Asked of the window so
  // that X11 reads it on the window's own connection: nobody connects to
  // the server before an editor opens.
  virtual double desktopScale() const noexcept = 0;
};

// Null when no window can be made (no display, a parent that is not a window).
std::unique_ptr<NativeWindow> CreateChildWindow(void* parent, int width, int height,
                                                NativeWindowClient& client);

}  // namespace platform
