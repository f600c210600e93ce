// SPDX-License-Identifier: GPL-3.0-or-later
// Xlib's functions, from libX11 loaded when the first editor window is made
// rather than with the plug-in: a host's scan loads and unloads the plug-in
// without showing it, and loading libX11 and its libraries each time cost
// a scan more than all the rest. The members have Xlib's names and types.
#pragma once

#include <X11/Xlib.h>
#include <X11/Xresource.h>

namespace platform::x11 {

struct Xlib {
  decltype(&::XOpenDisplay) XOpenDisplay;
  decltype(&::XCloseDisplay) XCloseDisplay;
  decltype(&::XSetErrorHandler) XSetErrorHandler;
  decltype(&::XSync) XSync;
  decltype(&::XFlush) XFlush;
  decltype(&::XPending) XPending;
  decltype(&::XNextEvent) XNextEvent;
  decltype(&::XCreateWindow) XCreateWindow;
  decltype(&::XMapWindow) XMapWindow;
  decltype(&::XResizeWindow) XResizeWindow;
  decltype(&::XDestroyWindow) XDestroyWindow;
  decltype(&::XGetWindowAttributes) XGetWindowAttributes;
  decltype(&::XCreateGC) XCreateGC;
  decltype(&::XFreeGC) XFreeGC;
  decltype(&::XCreateImage) XCreateImage;
  decltype(&::XPutImage) XPutImage;
  decltype(&::XGrabPointer) XGrabPointer;
  decltype(&::XUngrabPointer) XUngrabPointer;
  decltype(&::XTranslateCoordinates) XTranslateCoordinates;
  decltype(&::XSendEvent) XSendEvent;
  decltype(&::XResourceManagerString) XResourceManagerString;
  decltype(&::XrmInitialize) XrmInitialize;
  decltype(&::XrmGetStringDatabase) XrmGetStringDatabase;
  decltype(&::XrmGetResource) XrmGetResource;
  decltype(&::XrmDestroyDatabase) XrmDestroyDatabase;
};

// Loads libX11 on the first call (from any thread; the table is written
// once, under the static's initialisation, and only read after) and keeps
// it until the plug-in is unloaded. Null when libX11 or a function of it
// is missing: no window can be made then.
const Xlib* LoadXlib() noexcept;

}  // namespace platform::x11
