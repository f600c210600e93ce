// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/editor_host.h"

#include <X11/Xlib.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

namespace host::validator {
namespace {

// Editors wider or taller than this, or with no area at all, are rejected before opening.
constexpr int kLargestEditor = 8192;

// Xlib's handler is a plain function with no context, so the count is global and shared by every
// EditorHost.
std::atomic<int> gProtocolErrors{0};

// The default handler ends the process; a plug-in's X errors are findings.
int CountProtocolError(Display*, XErrorEvent*) {
  gProtocolErrors.fetch_add(1, std::memory_order_relaxed);
  return 0;
}

}  // namespace

struct EditorHost::Connection {
  Display* display = nullptr;
  Window parent = 0;
};

std::unique_ptr<EditorHost> EditorHost::Connect() {
  const char* name = std::getenv("DISPLAY");
  // An empty DISPLAY is treated like a missing one. Otherwise XOpenDisplay(nullptr) uses that same
  // variable.
  if (name == nullptr || *name == '\0') return nullptr;
  auto connection = std::make_unique<Connection>();
  connection->display = XOpenDisplay(nullptr);
  if (connection->display == nullptr) return nullptr;
  // The handler is installed only after the server answered, and it replaces the handler for the
  // whole process.
  XSetErrorHandler(CountProtocolError);
  Display* display = connection->display;
  // The window starts at 400x300 and black. Open resizes it to the editor's rectangle.
  connection->parent = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 400, 300, 0,
                                           0, BlackPixel(display, DefaultScreen(display)));
  XMapWindow(display, connection->parent);
  // XSync makes sure the mapped window exists on the server before an editor is opened into it.
  XSync(display, False);
  return std::unique_ptr<EditorHost>(new EditorHost(std::move(connection)));
}

EditorHost::EditorHost(std::unique_ptr<Connection> connection)
    : connection_(std::move(connection)) {}

EditorHost::~EditorHost() {
  XDestroyWindow(connection_->display, connection_->parent);
  XCloseDisplay(connection_->display);
}

std::string EditorHost::Open(Plugin& plugin) {
  // If the plug-in leaves rect null, the parent keeps its current size and the editor is still
  // opened.
  ERect* rect = nullptr;
  plugin.Dispatch(effEditGetRect, 0, 0, &rect);
  if (rect != nullptr) {
    const int width = rect->right - rect->left;
    const int height = rect->bottom - rect->top;
    // For example, a rectangle of 0, 0, 0, 640 gives a width of 640 and a height of 0, and is
    // rejected.
    if (width <= 0 || height <= 0 || width > kLargestEditor || height > kLargestEditor) {
      return "effEditGetRect gives a " + std::to_string(width) + "x" + std::to_string(height) +
             " editor";
    }
    XResizeWindow(connection_->display, connection_->parent, static_cast<unsigned>(width),
                  static_cast<unsigned>(height));
    XSync(connection_->display, False);
  }
  // The X window id is passed as the pointer-sized parent handle that effEditOpen expects.
  const auto window = static_cast<std::uintptr_t>(connection_->parent);
  if (plugin.Dispatch(effEditOpen, 0, 0, reinterpret_cast<void*>(window)) == 0) {
    return "effEditOpen answers 0";
  }
  return "";
}

void EditorHost::Close(Plugin& plugin) {
  plugin.Dispatch(effEditClose);
  XSync(connection_->display, False);
}

void EditorHost::IdleAndRepaint(Plugin& plugin) {
  Display* display = connection_->display;
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // XClearArea with zero width and height clears each child window entirely, and True makes the
  // server send Expose events. XQueryTree answers 0 when it fails, and nothing is repainted then.
  if (XQueryTree(display, connection_->parent, &root, &parent, &children, &count) != 0) {
    for (unsigned i = 0; i < count; ++i) XClearArea(display, children[i], 0, 0, 0, 0, True);
    XFree(children);
  }
  XSync(display, False);
  plugin.Dispatch(effEditIdle);
  // The parent selects no events; whatever arrives is dropped.
  while (XPending(display) > 0) {
    XEvent event;
    XNextEvent(display, &event);
  }
}

int EditorHost::EditorWindowCount() {
  Window root = 0;
  Window parent = 0;
  Window* children = nullptr;
  unsigned count = 0;
  // Syncing first makes windows the editor just created or destroyed show up in the query.
  XSync(connection_->display, False);
  if (XQueryTree(connection_->display, connection_->parent, &root, &parent, &children, &count) ==
      0) {
    return 0;
  }
  // With no children, the list may be null and the count is 0.
  if (children != nullptr) XFree(children);
  return static_cast<int>(count);
}

int EditorHost::ProtocolErrors() const { return gProtocolErrors.load(std::memory_order_relaxed); }

}  // namespace host::validator
