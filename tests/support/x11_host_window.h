// SPDX-License-Identifier: GPL-3.0-or-later
// For window tests on the X server that tests/gui/with_xvfb.sh starts: a
// window standing in for the host's, and what the tests do on that display
// (read pixels and the window tree back, move and press the pointer with
// XTest, idle the editor until something shows). Include it last: Xlib
// defines macros such as None and Bool.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class X11HostWindow {
 public:
  // Mapped at the screen's origin, so window and screen positions agree.
  // display() is null when there is no X server.
  X11HostWindow(unsigned width, unsigned height, unsigned long background)
      : display_(XOpenDisplay(nullptr)) {
    if (display_ == nullptr) return;
    window_ = XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, width, height, 0, 0,
                                  background);
    XMapWindow(display_, window_);
    XSync(display_, False);
  }
  ~X11HostWindow() {
    if (display_ != nullptr) XCloseDisplay(display_);
  }
  X11HostWindow(const X11HostWindow&) = delete;
  X11HostWindow& operator=(const X11HostWindow&) = delete;

  Display* display() const { return display_; }
  Window window() const { return window_; }
  // The window as a host hands it to an editor.
  void* handle() const { return reinterpret_cast<void*>(window_); }

  // 0xRRGGBB of a pixel of any window on the display.
  unsigned long PixelAt(Window window, int x, int y) const {
    XImage* image = XGetImage(display_, window, x, y, 1, 1, AllPlanes, ZPixmap);
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
  }

  struct Tree {
    bool known = false;
    Window parent = 0;
    unsigned children = 0;
  };
  Tree TreeOf(Window window) const {
    Tree tree;
    Window root = 0, *children = nullptr;
    tree.known = XQueryTree(display_, window, &root, &tree.parent, &children, &tree.children) != 0;
    if (children != nullptr) XFree(children);
    return tree;
  }

  void MovePointer(int x, int y) const {
    XTestFakeMotionEvent(display_, DefaultScreen(display_), x, y, CurrentTime);
    XSync(display_, False);
  }
  void Button(unsigned number, bool press) const {
    XTestFakeButtonEvent(display_, number, press, CurrentTime);
    XSync(display_, False);
  }
  // One notch of the wheel, up or down: a click of button 4 or 5.
  void Wheel(bool up) const {
    Button(up ? Button4 : Button5, true);
    Button(up ? Button4 : Button5, false);
  }
  void Key(KeySym key, bool press) const {
    XTestFakeKeyEvent(display_, XKeysymToKeycode(display_, key), press, CurrentTime);
    XSync(display_, False);
  }
  // The host window hears of presses on it from now on.
  void ListenForPresses() const {
    XSelectInput(display_, window_, ButtonPressMask);
    XSync(display_, False);
  }
  // The buttons of the presses the host window heard of, oldest first.
  std::vector<unsigned> PressesHeard() const {
    std::vector<unsigned> buttons;
    XEvent event;
    while (XCheckTypedWindowEvent(display_, window_, ButtonPress, &event)) {
      buttons.push_back(event.xbutton.button);
    }
    return buttons;
  }

  // What a host does to its window, and a window switcher to the keyboard.
  void Show(bool shown) const {
    if (shown) {
      XMapWindow(display_, window_);
    } else {
      XUnmapWindow(display_, window_);
    }
    XSync(display_, False);
  }
  // The keyboard goes to the window under the pointer, as on a display
  // without a window manager.
  void FocusFollowsPointer() const {
    XSetInputFocus(display_, PointerRoot, RevertToPointerRoot, CurrentTime);
    XSync(display_, False);
  }
  void GrabKeyboard(bool grab) const {
    if (grab) {
      XGrabKeyboard(display_, DefaultRootWindow(display_), False, GrabModeAsync, GrabModeAsync,
                    CurrentTime);
    } else {
      XUngrabKeyboard(display_, CurrentTime);
    }
    XSync(display_, False);
  }

 private:
  Display* display_;
  Window window_ = 0;
};

// Idles the editor with idle, as a host does, until done() holds or two
// seconds pass.
inline bool IdleUntil(const std::function<void()>& idle, const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < deadline) {
    idle();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return false;
}

inline Window WindowOf(void* systemWindow) {
  return static_cast<Window>(reinterpret_cast<std::uintptr_t>(systemWindow));
}
