// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window on X11: a child of the host's window on a Display
// connection of its own, so its events are read only when the host idles
// the editor, on the host's thread; the plug-in starts no thread.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/linux/x11_pointer.h"
#include "platform/native_window.h"

namespace platform {
namespace {

// Catches the X errors of a few requests that may fail for reasons outside
// our control (a parent that is not a window, or was destroyed before the
// host closed the editor), so Xlib's default handler does not end the host.
class ErrorTrap {
 public:
  explicit ErrorTrap(Display* display) : display_(display) {
    failed_ = false;
    previous_ = XSetErrorHandler(&ErrorTrap::record);
  }
  ~ErrorTrap() { XSetErrorHandler(previous_); }
  bool failed() {
    XSync(display_, False);
    return failed_;
  }

 private:
  static int record(Display*, XErrorEvent*) {
    failed_ = true;
    return 0;
  }

  static inline bool failed_ = false;
  Display* display_;
  XErrorHandler previous_;
};

// One colour channel of the visual: each byte value scaled to the channel's
// bits and shifted to where they lie in a pixel, worked out once per window.
class Channel {
 public:
  explicit Channel(unsigned long mask) {
    const int shift = mask ? std::countr_zero(mask) : 0;
    const unsigned long top = (1ul << std::popcount(mask)) - 1;
    for (unsigned long value = 0; value < placed_.size(); ++value) {
      placed_[value] = ((value * top + 127) / 255) << shift;
    }
  }
  unsigned long place(std::uint8_t value) const { return placed_[value]; }

 private:
  std::array<unsigned long, 256> placed_{};
};

class X11Window final : public NativeWindow {
 public:
  X11Window(Display* display, Window window, int width, int height, NativeWindowClient& client)
      : display_(display), window_(window), width_(width), height_(height), client_(client) {
    XWindowAttributes attributes{};
    XGetWindowAttributes(display_, window_, &attributes);
    red_ = Channel(attributes.visual->red_mask);
    green_ = Channel(attributes.visual->green_mask);
    blue_ = Channel(attributes.visual->blue_mask);
    const unsigned long colourBits =
        attributes.visual->red_mask | attributes.visual->green_mask | attributes.visual->blue_mask;
    alphaBits_ = attributes.depth == 32 ? (0xFFFFFFFFul & ~colourBits) : 0;
    image_ = XCreateImage(display_, attributes.visual, static_cast<unsigned>(attributes.depth),
                          ZPixmap, 0, nullptr, static_cast<unsigned>(width_),
                          static_cast<unsigned>(height_), 32, 0);
    if (image_ != nullptr) {
      if (image_->bits_per_pixel == 32) {
        image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
      }
      imageBytes_.resize(static_cast<std::size_t>(image_->bytes_per_line) *
                         static_cast<std::size_t>(height_));
      image_->data = imageBytes_.data();
    }
    gc_ = XCreateGC(display_, window_, 0, nullptr);
  }

  ~X11Window() override {
    if (image_ != nullptr) {
      image_->data = nullptr;  // the bytes belong to imageBytes_
      XDestroyImage(image_);
    }
    XFreeGC(display_, gc_);
    {
      ErrorTrap trap(display_);
      XDestroyWindow(display_, window_);
      trap.failed();
    }
    XCloseDisplay(display_);
  }

  void present(const PixelRows& pixels, int x, int y, int width, int height) override {
    if (image_ == nullptr) return;
    const int right = std::min({x + width, width_, pixels.width});
    const int bottom = std::min({y + height, height_, pixels.height});
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (right <= x || bottom <= y) return;
    for (int row = y; row < bottom; ++row) convertRow(pixels, row, x, right);
    XPutImage(display_, window_, gc_, image_, x, y, x, y, static_cast<unsigned>(right - x),
              static_cast<unsigned>(bottom - y));
    XFlush(display_);
  }

  void processEvents() override {
    while (XPending(display_) > 0) {
      XEvent event;
      XNextEvent(display_, &event);
      dispatch(event);
    }
  }

  void capturePointer() override {
    XGrabPointer(display_, window_, False, ButtonPressMask | ButtonReleaseMask | PointerMotionMask,
                 GrabModeAsync, GrabModeAsync, None, None, CurrentTime);
    XFlush(display_);
  }

  void releasePointer() override {
    XUngrabPointer(display_, CurrentTime);
    XFlush(display_);
  }

  void* handle() const noexcept override {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
  }

  int eventSource() const noexcept override { return ConnectionNumber(display_); }

 private:
  // The frame's pixels are opaque (it paints on black), so premultiplied
  // colour is the colour itself.
  void convertRow(const PixelRows& pixels, int row, int left, int right) {
    const std::uint8_t* source = pixels.data + (static_cast<std::size_t>(row) * pixels.width + left) * 4;
    if (image_->bits_per_pixel == 32) {
      auto* line = reinterpret_cast<std::uint32_t*>(image_->data + row * image_->bytes_per_line);
      for (int x = left; x < right; ++x, source += 4) {
        line[x] = static_cast<std::uint32_t>(pixelValue(source));
      }
    } else {
      for (int x = left; x < right; ++x, source += 4) XPutPixel(image_, x, row, pixelValue(source));
    }
  }

  unsigned long pixelValue(const std::uint8_t* rgba) const {
    return red_.place(rgba[0]) | green_.place(rgba[1]) | blue_.place(rgba[2]) | alphaBits_;
  }

  void dispatch(const XEvent& event) {
    switch (event.type) {
      case Expose:
        client_.windowExposed(event.xexpose.x, event.xexpose.y, event.xexpose.width,
                              event.xexpose.height);
        break;
      case ButtonPress: pressed(event.xbutton); break;
      case ButtonRelease: {
        const std::int32_t bits = x11::ButtonBits(event.xbutton.button, event.xbutton.state);
        if (bits != 0) client_.pointerReleased(event.xbutton.x, event.xbutton.y, bits);
        break;
      }
      case MotionNotify:
        client_.pointerMoved(event.xmotion.x, event.xmotion.y, x11::MotionBits(event.xmotion.state));
        break;
      default: break;
    }
  }

  void pressed(const XButtonEvent& press) {
    std::int32_t bits = x11::ButtonBits(press.button, press.state);
    if (bits == 0) return;  // the wheel
    if (doubleClicks_.press(press.button, press.time, press.x, press.y)) bits |= 1024;
    client_.pointerPressed(press.x, press.y, bits);
  }

  Display* display_;
  Window window_;
  int width_;
  int height_;
  NativeWindowClient& client_;
  GC gc_;
  XImage* image_ = nullptr;
  std::vector<char> imageBytes_;
  Channel red_{0}, green_{0}, blue_{0};
  unsigned long alphaBits_ = 0;
  x11::DoubleClickDetector doubleClicks_;
};

}  // namespace

std::unique_ptr<NativeWindow> CreateChildWindow(void* parent, int width, int height,
                                                NativeWindowClient& client) {
  if (parent == nullptr || width <= 0 || height <= 0) return nullptr;
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) return nullptr;
  const auto parentWindow = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
  XSetWindowAttributes attributes{};
  attributes.event_mask =
      ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask;
  attributes.background_pixmap = None;
  Window window = 0;
  {
    ErrorTrap trap(display);
    window = XCreateWindow(display, parentWindow, 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWEventMask | CWBackPixmap, &attributes);
    XMapWindow(display, window);
    if (trap.failed()) {
      XCloseDisplay(display);
      return nullptr;
    }
  }
  XFlush(display);
  return std::make_unique<X11Window>(display, window, width, height, client);
}

}  // namespace platform
