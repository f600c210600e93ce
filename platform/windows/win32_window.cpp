// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's window on Win32: a child of the host's window, of a class
// registered with the plug-in's module handle. The system hands its messages
// to the host's message loop on the host's GUI thread, the thread that also
// idles the editor, so they are reported as they come and processEvents has
// nothing left to read. The window keeps a copy of the pixels last presented
// and paints it whenever the system asks.
#include <windows.h>
#include <windowsx.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "platform/native_window.h"
#include "platform/windows/module_handle.h"
#include "platform/windows/win32_dpi.h"
#include "platform/windows/win32_pointer.h"

namespace platform {
namespace {

constexpr char kClassName[] = "ZEFTEditorWindow";

// The plug-in library, or the executable the toolkit is linked into.
HINSTANCE Instance() noexcept {
  const HMODULE module = ModuleHandle();
  return module != nullptr ? module : GetModuleHandleA(nullptr);
}

bool AltDown() noexcept { return GetKeyState(VK_MENU) < 0; }

bool IsPress(UINT message) noexcept {
  switch (message) {
    case WM_LBUTTONDOWN: case WM_MBUTTONDOWN: case WM_RBUTTONDOWN: case WM_XBUTTONDOWN:
    case WM_LBUTTONDBLCLK: case WM_MBUTTONDBLCLK: case WM_RBUTTONDBLCLK: case WM_XBUTTONDBLCLK:
      return true;
    default: return false;
  }
}

bool IsRelease(UINT message) noexcept {
  return message == WM_LBUTTONUP || message == WM_MBUTTONUP || message == WM_RBUTTONUP ||
         message == WM_XBUTTONUP;
}

class Win32Window final : public NativeWindow {
 public:
  Win32Window(int width, int height, NativeWindowClient& client)
      : width_(width), height_(height), client_(client),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u) {
    info_.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info_.bmiHeader.biWidth = width;
    info_.bmiHeader.biHeight = -height;  // rows from the top
    info_.bmiHeader.biPlanes = 1;
    info_.bmiHeader.biBitCount = 32;
    info_.bmiHeader.biCompression = BI_RGB;
  }

  ~Win32Window() override {
    if (window_ != nullptr) {
      SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
      DestroyWindow(window_);
    }
    // Fails while another editor window is open; the last one to close
    // unregisters the class, so an unloaded plug-in leaves no class behind.
    UnregisterClassA(kClassName, Instance());
  }

  bool create(HWND parent) noexcept {
    RegisterWindowClass();
    const win32::PerMonitorAwareness awareness;
    CreateWindowExA(0, kClassName, "", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, 0, width_,
                    height_, parent, nullptr, Instance(), this);
    return window_ != nullptr;
  }

  void present(const PixelRows& pixels, int x, int y, int width, int height) override {
    const int right = std::min({x + width, width_, pixels.width});
    const int bottom = std::min({y + height, height_, pixels.height});
    x = std::max(x, 0);
    y = std::max(y, 0);
    if (window_ == nullptr || right <= x || bottom <= y) return;
    for (int row = y; row < bottom; ++row) convertRow(pixels, row, x, right);
    if (HDC dc = GetDC(window_)) {
      blit(dc, {x, y, right, bottom});
      ReleaseDC(window_, dc);
    }
  }

  void resize(int width, int height) override {
    pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0xFF000000u);
    width_ = width;
    height_ = height;
    info_.bmiHeader.biWidth = width;
    info_.bmiHeader.biHeight = -height;
    if (window_ != nullptr) {
      SetWindowPos(window_, nullptr, 0, 0, width, height,
                   SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
  }

  void processEvents() override {}

  void capturePointer() override {
    if (window_ != nullptr) SetCapture(window_);
  }

  void releasePointer() override {
    if (window_ != nullptr && GetCapture() == window_) ReleaseCapture();
  }

  void* handle() const noexcept override { return window_; }
  double desktopScale() const noexcept override { return win32::DesktopScale(window_); }

 private:
  static void RegisterWindowClass() noexcept {
    WNDCLASSEXA windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.style = CS_DBLCLKS;  // the second press arrives as a double click
    windowClass.lpfnWndProc = &Win32Window::procedure;
    windowClass.hInstance = Instance();
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = kClassName;
    RegisterClassExA(&windowClass);  // fails harmlessly when already registered
  }

  static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* self = static_cast<Win32Window*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
      self->window_ = window;
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcA(window, message, wParam, lParam);
    // Nothing may unwind into the host's message loop: an event that fails is dropped.
    try {
      return self->respond(message, wParam, lParam);
    } catch (...) {
      return 0;
    }
  }

  LRESULT respond(UINT message, WPARAM wParam, LPARAM lParam) {
    const double x = GET_X_LPARAM(lParam);
    const double y = GET_Y_LPARAM(lParam);
    // Extra-button messages report being handled with TRUE, the others with 0.
    const LRESULT handled =
        (message >= WM_XBUTTONDOWN && message <= WM_XBUTTONDBLCLK) ? TRUE : 0;
    if (IsPress(message)) {
      if (const std::int32_t bits = win32::ButtonBits(message, wParam, AltDown())) {
        client_.pointerPressed(x, y, bits);
      }
      return handled;
    }
    if (IsRelease(message)) {
      if (const std::int32_t bits = win32::ButtonBits(message, wParam, AltDown())) {
        client_.pointerReleased(x, y, bits);
      }
      return handled;
    }
    switch (message) {
      case WM_MOUSEMOVE:
        client_.pointerMoved(x, y, win32::MotionBits(wParam, AltDown()));
        return 0;
      case WM_MOUSEWHEEL: return wheeled(wParam, lParam);
      case WM_CAPTURECHANGED:
        // Another window took the pointer (a host dialog, Alt-Tab), or ours
        // let it go after a release, which the frame already knows of.
        if (reinterpret_cast<HWND>(lParam) != window_) client_.pointerCaptureLost();
        return 0;
      case WM_PAINT: paint(); return 0;
      case WM_ERASEBKGND: return 1;  // WM_PAINT covers every pixel
      case WM_NCDESTROY:
        // The host destroyed its window, and this child with it.
        SetWindowLongPtrA(window_, GWLP_USERDATA, 0);
        window_ = nullptr;
        return 0;
      default: return DefWindowProcA(window_, message, wParam, lParam);
    }
  }

  // The wheel's position is on the screen. What the panel does not use is
  // left to the system, which hands it to the host's window.
  LRESULT wheeled(WPARAM wParam, LPARAM lParam) {
    POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(window_, &point);
    const std::int32_t buttons = win32::MotionBits(GET_KEYSTATE_WPARAM(wParam), AltDown());
    if (client_.pointerWheeled(point.x, point.y, win32::WheelNotches(wParam), buttons)) return 0;
    return DefWindowProcA(window_, WM_MOUSEWHEEL, wParam, lParam);
  }

  // Shows the pixels held now, and lets the frame draw the area afresh.
  void paint() {
    PAINTSTRUCT request{};
    HDC dc = BeginPaint(window_, &request);
    if (dc != nullptr) blit(dc, request.rcPaint);
    EndPaint(window_, &request);
    const RECT& area = request.rcPaint;
    if (area.right > area.left && area.bottom > area.top) {
      client_.windowExposed(area.left, area.top, area.right - area.left, area.bottom - area.top);
    }
  }

  // The rows of the area are handed over as a DIB of their own, so its
  // source rectangle starts at row 0, where top-down and bottom-up agree.
  void blit(HDC dc, const RECT& area) const noexcept {
    const int width = area.right - area.left;
    const int height = area.bottom - area.top;
    if (width <= 0 || height <= 0) return;
    BITMAPINFO rows = info_;
    rows.bmiHeader.biHeight = -height;
    StretchDIBits(dc, area.left, area.top, width, height, area.left, 0, width, height,
                  &pixels_[static_cast<std::size_t>(area.top) * width_], &rows, DIB_RGB_COLORS,
                  SRCCOPY);
  }

  // The frame's pixels are opaque, so premultiplied colour is the colour
  // itself; the device wants blue, green, red and an unused byte.
  void convertRow(const PixelRows& pixels, int row, int left, int right) noexcept {
    const std::uint8_t* source =
        pixels.data + (static_cast<std::size_t>(row) * pixels.width + left) * 4;
    std::uint32_t* target = &pixels_[static_cast<std::size_t>(row) * width_ + left];
    for (int x = left; x < right; ++x, source += 4) {
      *target++ = 0xFF000000u | (std::uint32_t{source[0]} << 16) |
                  (std::uint32_t{source[1]} << 8) | source[2];
    }
  }

  int width_;
  int height_;
  NativeWindowClient& client_;
  HWND window_ = nullptr;
  std::vector<std::uint32_t> pixels_;
  BITMAPINFO info_{};
};

}  // namespace

std::unique_ptr<NativeWindow> CreateChildWindow(void* parent, int width, int height,
                                                NativeWindowClient& client) {
  const auto parentWindow = static_cast<HWND>(parent);
  if (parentWindow == nullptr || !IsWindow(parentWindow) || width <= 0 || height <= 0) {
    return nullptr;
  }
  auto window = std::make_unique<Win32Window>(width, height, client);
  if (!window->create(parentWindow)) return nullptr;
  return window;
}

}  // namespace platform
