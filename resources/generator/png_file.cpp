// SPDX-License-Identifier: GPL-3.0-or-later
#include "png_file.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace art {

namespace {

// The value is clamped to [0, 1] and then rounded, so 0.5 becomes lround(127.5) = 128.
unsigned char Byte(float value) {
  return static_cast<unsigned char>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

// Appends 3, 2 or 4 bytes, matching the value of the Channels enumerator.
void Append(std::vector<unsigned char>& bytes, const Rgba& pixel, Channels channels) {
  switch (channels) {
    case Channels::kRgb:
      bytes.insert(bytes.end(), {Byte(pixel.r), Byte(pixel.g), Byte(pixel.b)});
      break;
    case Channels::kGreyAlpha:
      // Grey strips are drawn with equal channels; green carries the level.
      bytes.insert(bytes.end(), {Byte(pixel.g), Byte(pixel.a)});
      break;
    case Channels::kRgba:
      bytes.insert(bytes.end(), {Byte(pixel.r), Byte(pixel.g), Byte(pixel.b), Byte(pixel.a)});
      break;
  }
}

}  // namespace

bool WritePng(const std::string& path, const Canvas& canvas, Channels channels) {
  // The Channels values are the bytes per pixel, so the cast gives the component count that
  // stbi_write_png expects.
  const int components = static_cast<int>(channels);
  std::vector<unsigned char> bytes;
  bytes.reserve(static_cast<std::size_t>(canvas.Width()) * canvas.Height() * components);
  for (int y = 0; y < canvas.Height(); ++y) {
    for (int x = 0; x < canvas.Width(); ++x) Append(bytes, canvas.At(x, y), channels);
  }
  // Rows are packed with no padding, so the stride is Width × components. The function returns
  // true when stb reports success.
  return stbi_write_png(path.c_str(), canvas.Width(), canvas.Height(), components, bytes.data(),
                        canvas.Width() * components) != 0;
}

}  // namespace art
