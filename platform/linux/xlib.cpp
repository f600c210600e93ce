// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/linux/xlib.h"

#include <dlfcn.h>

namespace platform::x11 {
namespace {

// The name with the major version, the one the runtime library is installed under; the bare
// libX11.so usually comes only with development packages.
constexpr const char* kLibraryName = "libX11.so.6";

class LoadedXlib {
 public:
  // RTLD_NOW binds all of libX11's own symbols at load, so a broken library fails here rather than
  // at a later call; RTLD_LOCAL keeps its symbols out of the global namespace, so they are reached
  // only through the table.
  LoadedXlib() : library_(dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL)) {
    // The && keeps resolveAll from running on a null handle; complete_ is true only when every
    // name resolved.
    complete_ = library_ != nullptr && resolveAll();
  }
  ~LoadedXlib() {
    // A library that opened but lacked a function stays open too, until this object is destroyed.
    if (library_ != nullptr) dlclose(library_);
  }
  // A copy would close the same handle a second time.
  LoadedXlib(const LoadedXlib&) = delete;
  LoadedXlib& operator=(const LoadedXlib&) = delete;

  // A partly filled table is never handed out: callers get every function or null.
  const Xlib* functions() const noexcept { return complete_ ? &functions_ : nullptr; }

 private:
  template <typename Function>
  bool resolve(Function& function, const char* name) {
    // dlsym returns void*; POSIX requires this cast to a function pointer to work.
    function = reinterpret_cast<Function>(dlsym(library_, name));
    return function != nullptr;
  }

  bool resolveAll() {
    Xlib& f = functions_;
    // The chain stops at the first missing name and leaves later members null, which functions()
    // then hides.
    return resolve(f.XOpenDisplay, "XOpenDisplay") && resolve(f.XCloseDisplay, "XCloseDisplay") &&
           resolve(f.XSetErrorHandler, "XSetErrorHandler") && resolve(f.XSync, "XSync") &&
           resolve(f.XFlush, "XFlush") && resolve(f.XPending, "XPending") &&
           resolve(f.XNextEvent, "XNextEvent") && resolve(f.XCreateWindow, "XCreateWindow") &&
           resolve(f.XMapWindow, "XMapWindow") && resolve(f.XResizeWindow, "XResizeWindow") &&
           resolve(f.XDestroyWindow, "XDestroyWindow") &&
           resolve(f.XGetWindowAttributes, "XGetWindowAttributes") &&
           resolve(f.XCreateGC, "XCreateGC") && resolve(f.XFreeGC, "XFreeGC") &&
           resolve(f.XCreateImage, "XCreateImage") && resolve(f.XPutImage, "XPutImage") &&
           resolve(f.XGrabPointer, "XGrabPointer") && resolve(f.XUngrabPointer, "XUngrabPointer") &&
           resolve(f.XTranslateCoordinates, "XTranslateCoordinates") &&
           resolve(f.XSendEvent, "XSendEvent") &&
           resolve(f.XResourceManagerString, "XResourceManagerString") &&
           resolve(f.XrmInitialize, "XrmInitialize") &&
           resolve(f.XrmGetStringDatabase, "XrmGetStringDatabase") &&
           resolve(f.XrmGetResource, "XrmGetResource") &&
           resolve(f.XrmDestroyDatabase, "XrmDestroyDatabase");
  }

  void* library_;
  Xlib functions_{};
  bool complete_ = false;
};

}  // namespace

const Xlib* LoadXlib() noexcept {
  // A function-local static is built once, thread-safely, on the first call; a failed load is not
  // tried again, and later calls get null too.
  static const LoadedXlib loaded;
  return loaded.functions();
}

}  // namespace platform::x11
