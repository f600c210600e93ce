// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window on X11: a child of the host's window on a Display
// connection of its own, so its events are read only when the host idles
// the editor, on the host's thread; the plug-in starts no thread.
#include <X11/Xutil.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "platform/linux/x11_desktop_scale.h"
#include "platform/linux/x11_pointer.h"
#include "platform/linux/xlib.h"
#include "platform/native_window.h"
#include "platform/pointer_protocol.h"

namespace platform {
namespace {

// Catches the X errors of a few requests that may fail for reasons outside
// our control (a parent that is not a window, or was destroyed before the
// host closed the editor), so Xlib's default handler does not end the host.
class ErrorTrap {
 public:
  ErrorTrap(const x11::Xlib& x, Display* display) : x_(x), display_(display) {
    failed_ = false;
    previous_ = x_.XSetErrorHandler(&ErrorTrap::record);
  }
  ~ErrorTrap() { x_.XSetErrorHandler(previous_); }
  bool failed() {
    x_.XSync(display_, False);
    return failed_;
  }

 private:
  static int record(Display*, XErrorEvent*) {
    failed_ = true;
    return 0;
  }

  static inline bool failed_ = false;
  const x11::Xlib& x_;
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

struct CloseDisplay {
  const x11::Xlib* x;
  void operator()(Display* display) const noexcept { x->XCloseDisplay(display); }
};

// The bytes of the images made here belong to a vector of the window's.
struct DestroyImage {
  void operator()(XImage* image) const noexcept {
    image->data = nullptr;
    XDestroyImage(image);
  }
};

class X11Window final : public NativeWindow {
 public:
  // Takes over the connection and the window made on it.
  X11Window(std::unique_ptr<Display, CloseDisplay> connection, Window parent, Window window,
            int width, int height, NativeWindowClient& client)
      : x_(*connection.get_deleter().x), display_(std::move(connection)), parent_(parent),
        window_(window), width_(width), height_(height), client_(client) {
    XWindowAttributes attributes{};
    x_.XGetWindowAttributes(display(), window_, &attributes);
    red_ = Channel(attributes.visual->red_mask);
    green_ = Channel(attributes.visual->green_mask);
    blue_ = Channel(attributes.visual->blue_mask);
    const unsigned long colourBits =
        attributes.visual->red_mask | attributes.visual->green_mask | attributes.visual->blue_mask;
    alphaBits_ = attributes.depth == 32 ? (0xFFFFFFFFul & ~colourBits) : 0;
    visual_ = attributes.visual;
    depth_ = static_cast<unsigned>(attributes.depth);
    makeImage();
    gc_ = x_.XCreateGC(display(), window_, 0, nullptr);
  }

  ~X11Window() override {
    x_.XFreeGC(display(), gc_);
    ErrorTrap trap(x_, display());
    x_.XDestroyWindow(display(), window_);
    trap.failed();
  }

  void present(const PixelRows& pixels, int x, int y, int width, int height) override {
    if (image_ == nullptr) return;
    const int right = std::min({x + width, width_, pixels.width});
    const int bottom = std::min({y + height, height_, pixels.height});
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (right <= x || bottom <= y) return;
    for (int row = y; row < bottom; ++row) convertRow(pixels, row, x, right);
    x_.XPutImage(display(), window_, gc_, image_.get(), x, y, x, y, static_cast<unsigned>(right - x),
              static_cast<unsigned>(bottom - y));
    x_.XFlush(display());
  }

  void resize(int width, int height) override {
    x_.XResizeWindow(display(), window_, static_cast<unsigned>(width), static_cast<unsigned>(height));
    width_ = width;
    height_ = height;
    makeImage();
    x_.XFlush(display());
  }

  void processEvents() override {
    while (x_.XPending(display()) > 0) {
      XEvent event;
      x_.XNextEvent(display(), &event);
      dispatch(event);
    }
  }

  void capturePointer() override {
    grabSerial_ = NextRequest(display());
    grabbed_ = x_.XGrabPointer(display(), window_, False,
                            ButtonPressMask | ButtonReleaseMask | PointerMotionMask, GrabModeAsync,
                            GrabModeAsync, None, None, CurrentTime) == GrabSuccess;
  }

  void releasePointer() override {
    grabbed_ = false;
    x_.XUngrabPointer(display(), CurrentTime);
    x_.XFlush(display());
  }

  void* handle() const noexcept override {
    return reinterpret_cast<void*>(static_cast<std::uintptr_t>(window_));
  }

  int eventSource() const noexcept override { return ConnectionNumber(display_.get()); }

  double desktopScale() const noexcept override { return x11::DesktopScale(x_, display()); }

 private:
  Display* display() const noexcept { return display_.get(); }

  // The image the window's pixels are put through, as large as the window.
  void makeImage() {
    image_.reset(x_.XCreateImage(display(), visual_, depth_, ZPixmap, 0, nullptr,
                              static_cast<unsigned>(width_), static_cast<unsigned>(height_), 32, 0));
    if (image_ == nullptr) return;
    if (image_->bits_per_pixel == 32) {
      image_->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    }
    imageBytes_.resize(static_cast<std::size_t>(image_->bytes_per_line) *
                       static_cast<std::size_t>(height_));
    image_->data = imageBytes_.data();
  }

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
      for (int x = left; x < right; ++x, source += 4) XPutPixel(image_.get(), x, row, pixelValue(source));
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
      case ButtonRelease: released(event.xbutton); break;
      case MotionNotify:
        client_.pointerMoved(event.xmotion.x, event.xmotion.y, x11::MotionBits(event.xmotion.state));
        break;
      // The server ends a grab whose window stops showing (the host hid
      // or unmapped it), which the window sees as the pointer leaving; a
      // grab of the keyboard by another program (a window switcher) takes
      // the focus.
      case LeaveNotify:
        if (endsOurGrab(event.xcrossing)) lost();
        break;
      case UnmapNotify: lost(); break;
      case FocusOut:
        if (event.xfocus.mode == NotifyGrab) lost();
        break;
      default: break;
    }
  }

  // A crossing after the grab made last (the server numbers events after
  // the last request it had done) that ended it: an ungrab by the server,
  // or a leave because the window no longer shows.
  bool endsOurGrab(const XCrossingEvent& crossing) const {
    if (!grabbed_ || crossing.serial < grabSerial_) return false;
    if (crossing.mode == NotifyUngrab) return true;
    XWindowAttributes attributes{};
    return x_.XGetWindowAttributes(display(), window_, &attributes) != 0 &&
           attributes.map_state != IsViewable;
  }

  void lost() {
    grabbed_ = false;
    client_.pointerCaptureLost();
  }

  void pressed(const XButtonEvent& press) {
    const double notches = x11::WheelNotches(press.button);
    if (notches != 0.0) {
      wheelForwarded_ = !client_.pointerWheeled(press.x, press.y, notches,
                                                x11::MotionBits(press.state));
      if (wheelForwarded_) forward(press);
      return;
    }
    std::int32_t bits = x11::ButtonBits(press.button, press.state);
    if (bits == 0) return;
    if (doubleClicks_.press(press.button, press.time, press.x, press.y)) {
      bits |= pointer::kDoubleClick;
    }
    client_.pointerPressed(press.x, press.y, bits);
  }

  void released(const XButtonEvent& release) {
    if (x11::WheelNotches(release.button) != 0.0) {
      if (wheelForwarded_) forward(release);
      return;
    }
    const std::int32_t bits = x11::ButtonBits(release.button, release.state);
    if (bits != 0) client_.pointerReleased(release.x, release.y, bits);
  }

  // A wheel event the panel does not use goes to the host's window, as it
  // would had this window not asked for button events, so that the host's
  // own scrolling under the editor keeps working.
  void forward(const XButtonEvent& event) {
    XEvent copy{};
    copy.xbutton = event;
    copy.xbutton.window = parent_;
    const long mask = event.type == ButtonPress ? ButtonPressMask : ButtonReleaseMask;
    ErrorTrap trap(x_, display());  // the host may have destroyed its window
    Window child = None;
    x_.XTranslateCoordinates(display(), window_, parent_, event.x, event.y, &copy.xbutton.x,
                             &copy.xbutton.y, &child);
    copy.xbutton.subwindow = child;
    x_.XSendEvent(display(), parent_, True, mask, &copy);
    trap.failed();
  }

  const x11::Xlib& x_;
  std::unique_ptr<Display, CloseDisplay> display_;
  Window parent_;
  Window window_;
  int width_;
  int height_;
  NativeWindowClient& client_;
  GC gc_;
  Visual* visual_ = nullptr;
  unsigned depth_ = 0;
  std::unique_ptr<XImage, DestroyImage> image_;
  std::vector<char> imageBytes_;
  Channel red_{0}, green_{0}, blue_{0};
  unsigned long alphaBits_ = 0;
  x11::DoubleClickDetector doubleClicks_;
  bool grabbed_ = false;
  unsigned long grabSerial_ = 0;
  bool wheelForwarded_ = false;  // the last wheel press went to the host's window
};

}  // namespace

std::unique_ptr<NativeWindow> CreateChildWindow(void* parent, int width, int height,
                                                NativeWindowClient& client) {
  if (parent == nullptr || width <= 0 || height <= 0) return nullptr;
  const x11::Xlib* x = x11::LoadXlib();
  if (x == nullptr) return nullptr;
  // Closing the connection, should anything below fail, frees what was
  // made on it.
  std::unique_ptr<Display, CloseDisplay> display(x->XOpenDisplay(nullptr), CloseDisplay{x});
  if (display == nullptr) return nullptr;
  const auto parentWindow = static_cast<Window>(reinterpret_cast<std::uintptr_t>(parent));
  XSetWindowAttributes attributes{};
  attributes.event_mask = ExposureMask | ButtonPressMask | ButtonReleaseMask | PointerMotionMask |
                          LeaveWindowMask | StructureNotifyMask | FocusChangeMask;
  attributes.background_pixmap = None;
  Window window = 0;
  {
    ErrorTrap trap(*x, display.get());
    window = x->XCreateWindow(display.get(), parentWindow, 0, 0, static_cast<unsigned>(width),
                           static_cast<unsigned>(height), 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWEventMask | CWBackPixmap, &attributes);
    x->XMapWindow(display.get(), window);
    if (trap.failed()) return nullptr;
  }
  x->XFlush(display.get());
  return std::make_unique<X11Window>(std::move(display), parentWindow, window, width, height,
                                     client);
}

}  // namespace platform
