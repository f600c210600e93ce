// SPDX-License-Identifier: GPL-3.0-or-later
#include "window_pixels.h"

#include <cstdint>

CPixelBuffer WindowPixels(HWND window) {
  RECT client{};
  GetClientRect(window, &client);
  const int width = client.right, height = client.bottom;
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  info.bmiHeader.biWidth = width;
  // Negative height makes the DIB top-down, so row 0 of bits is the top row of the client area.
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  // At 32 bits per pixel, rows are exactly width*4 bytes with no padding, which the offset below
  // relies on.
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ previous = SelectObject(memory, dib);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  CPixelBuffer pixels(width, height);
  const auto* bgra = static_cast<const std::uint8_t*>(bits);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // For x=2, y=1 and width=10, the offset is (1*10+2)*4 = 48 bytes.
      const std::uint8_t* in = bgra + (static_cast<std::size_t>(y) * width + x) * 4;
      std::uint8_t* out = pixels.pixel(x, y);
      // DIB bytes run blue, green, red, so they are swapped and alpha is forced opaque.
      out[0] = in[2];
      out[1] = in[1];
      out[2] = in[0];
      out[3] = 255;
    }
  }
  // The original bitmap is put back first so the DIB is not deleted while still selected.
  SelectObject(memory, previous);
  DeleteObject(dib);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  return pixels;
}
