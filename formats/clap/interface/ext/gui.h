// SPDX-License-Identifier: GPL-3.0-or-later
// "clap.gui": the plug-in's editor, embedded in a window of the host's or
// floating in its own.
#pragma once

#include "formats/clap/interface/plugin.h"

namespace clap {

inline constexpr char kExtGui[] = "clap.gui";

// Window systems, as the host names them.
inline constexpr char kWindowApiX11[] = "x11";
inline constexpr char kWindowApiWin32[] = "win32";
inline constexpr char kWindowApiCocoa[] = "cocoa";
inline constexpr char kWindowApiWayland[] = "wayland";

// The api string says which union member holds the window: the integer x11 for kWindowApiX11, a
// pointer for the others. The static_assert places the union right after the api pointer, one
// 8-byte word on 64-bit systems.
struct Window {
  const char* api;
  union {
    void* cocoa;          // an NSView
    unsigned long x11;    // an X11 Window
    void* win32;          // an HWND
    void* ptr;            // any other
  };
};
static_assert(sizeof(Window) == 16 && offsetof(Window, x11) == 8);

// Padding after the three bools puts aspectRatioWidth at offset 4, so the structure is 12 bytes.
struct GuiResizeHints {
  bool canResizeHorizontally;
  bool canResizeVertically;
  bool preserveAspectRatio;
  std::uint32_t aspectRatioWidth;
  std::uint32_t aspectRatioHeight;
};
static_assert(sizeof(GuiResizeHints) == 12 && offsetof(GuiResizeHints, aspectRatioWidth) == 4);

// The host finds each function by its slot in this table, not by name. The offsets pinned for
// setParent and hide keep the fifteen 8-byte slots in their order.
struct PluginGui {
  bool(CLAP_ABI* isApiSupported)(const Plugin* plugin, const char* api, bool isFloating);
  bool(CLAP_ABI* getPreferredApi)(const Plugin* plugin, const char** api, bool* isFloating);
  bool(CLAP_ABI* create)(const Plugin* plugin, const char* api, bool isFloating);
  void(CLAP_ABI* destroy)(const Plugin* plugin);
  bool(CLAP_ABI* setScale)(const Plugin* plugin, double scale);
  bool(CLAP_ABI* getSize)(const Plugin* plugin, std::uint32_t* width, std::uint32_t* height);
  bool(CLAP_ABI* canResize)(const Plugin* plugin);
  bool(CLAP_ABI* getResizeHints)(const Plugin* plugin, GuiResizeHints* hints);
  // Width and height come by pointer so the plug-in can write back the nearest size it accepts in
  // place of the one asked for.
  bool(CLAP_ABI* adjustSize)(const Plugin* plugin, std::uint32_t* width, std::uint32_t* height);
  bool(CLAP_ABI* setSize)(const Plugin* plugin, std::uint32_t width, std::uint32_t height);
  // setParent embeds the editor in a host window. setTransient is for a floating editor and names
  // the window it stays above.
  bool(CLAP_ABI* setParent)(const Plugin* plugin, const Window* window);
  bool(CLAP_ABI* setTransient)(const Plugin* plugin, const Window* window);
  void(CLAP_ABI* suggestTitle)(const Plugin* plugin, const char* title);
  bool(CLAP_ABI* show)(const Plugin* plugin);
  bool(CLAP_ABI* hide)(const Plugin* plugin);
};
static_assert(sizeof(PluginGui) == 120 && offsetof(PluginGui, setParent) == 80 &&
              offsetof(PluginGui, hide) == 112);

// Calls the other way, from plug-in to host; five 8-byte pointers make its 40 bytes.
struct HostGui {
  void(CLAP_ABI* resizeHintsChanged)(const Host* host);
  bool(CLAP_ABI* requestResize)(const Host* host, std::uint32_t width, std::uint32_t height);
  bool(CLAP_ABI* requestShow)(const Host* host);
  bool(CLAP_ABI* requestHide)(const Host* host);
  void(CLAP_ABI* closed)(const Host* host, bool wasDestroyed);
};
static_assert(sizeof(HostGui) == 40);

}  // namespace clap
