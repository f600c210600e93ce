// SPDX-License-Identifier: GPL-3.0-or-later
// The desktop's scale on X11: the Xft.dpi resource that desktops set (and
// `xrdb -merge` sets by hand), 96 dots to the inch being 1x; without it,
// GDK_SCALE, the whole-number scale GTK applications follow.
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/linux/x11_desktop_scale.h"

namespace platform::x11 {
namespace {

constexpr double kBaseDpi = 96.0;

// The number a text begins with; 0 when it begins with none.
double LeadingNumber(const char* text) noexcept {
  if (text == nullptr) return 0.0;
  double number = 0.0;
  const char* end = text + std::strlen(text);
  return std::from_chars(text, end, number).ec == std::errc{} ? number : 0.0;
}

struct DestroyDatabase {
  const Xlib* x;
  void operator()(XrmDatabase database) const noexcept { x->XrmDestroyDatabase(database); }
};

// Xft.dpi of the server's resource database, read when the connection opened.
double XftDpi(const Xlib& x, Display* display) noexcept {
  const char* resources = x.XResourceManagerString(display);
  if (resources == nullptr) return 0.0;
  x.XrmInitialize();
  const std::unique_ptr<std::remove_pointer_t<XrmDatabase>, DestroyDatabase> database(
      x.XrmGetStringDatabase(resources), DestroyDatabase{&x});
  if (database == nullptr) return 0.0;
  char* type = nullptr;
  XrmValue value{};
  if (x.XrmGetResource(database.get(), "Xft.dpi", "Xft.Dpi", &type, &value) == 0) return 0.0;
  return LeadingNumber(value.addr);
}

}  // namespace

double DesktopScale(const Xlib& x, Display* display) noexcept {
  const double dpi = display != nullptr ? XftDpi(x, display) : 0.0;
  return dpi > 0.0 ? dpi / kBaseDpi : LeadingNumber(std::getenv("GDK_SCALE"));
}

}  // namespace platform::x11
