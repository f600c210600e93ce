// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/image_codec.h"

#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_BMP
#define STBI_ONLY_GIF
#define STBI_NO_STDIO
#include <stb_image.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

CPixelBuffer DecodeImage(std::span<const std::uint8_t> encoded) {
  // stb_image takes the length as an int, so larger data cannot be handed to it; empty data is
  // refused before the call.
  if (encoded.empty() || encoded.size() > static_cast<std::size_t>(INT_MAX)) return {};
  // channels receives the file's own channel count; the last argument 4 asks stb_image to expand
  // every image to red, green, blue, alpha whatever that count is.
  int width = 0, height = 0, channels = 0;
  // Freed however the copy ends, a failed allocation included.
  const std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba(
      stbi_load_from_memory(encoded.data(), static_cast<int>(encoded.size()), &width, &height,
                            &channels, 4),
      &stbi_image_free);
  // Null when stb_image cannot decode the data.
  if (rgba == nullptr) return {};
  // stb_image gives straight alpha; the buffer premultiplies while copying, and the copy is done
  // before rgba frees the decoded pixels on return.
  return CPixelBuffer::fromStraightRgba(width, height, rgba.get());
}

// The whole file in 64 KiB pieces; a file that cannot be opened gives an empty vector, which
// DecodeImage turns into an empty buffer.
static std::vector<std::uint8_t> ReadFile(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return bytes;
  std::uint8_t chunk[65536];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file)) > 0) {
    bytes.insert(bytes.end(), chunk, chunk + got);
  }
  std::fclose(file);
  return bytes;
}

CPixelBuffer DecodeImageFile(const std::string& path) { return DecodeImage(ReadFile(path)); }

// The writer callback stb_image_write calls with each piece of PNG output; context is the vector
// handed over in EncodePng.
static void AppendToBytes(void* context, void* data, int size) {
  auto* bytes = static_cast<std::vector<std::uint8_t>*>(context);
  const auto* first = static_cast<const std::uint8_t*>(data);
  bytes->insert(bytes->end(), first, first + size);
}

std::vector<std::uint8_t> EncodePng(const CPixelBuffer& image) {
  std::vector<std::uint8_t> png;
  if (image.isEmpty()) return png;
  // Files store straight alpha, so the premultiplied pixels are converted back first.
  const std::vector<std::uint8_t> rgba = image.toStraightRgba();
  // The row stride is width times four bytes, as the rows carry no padding; a zero return means
  // failure, and the partial output is thrown away.
  if (stbi_write_png_to_func(AppendToBytes, &png, image.width(), image.height(), 4, rgba.data(),
                             image.width() * 4) == 0) {
    png.clear();
  }
  return png;
}

bool WritePng(const std::string& path, const CPixelBuffer& image) {
  const std::vector<std::uint8_t> png = EncodePng(image);
  if (png.empty()) return false;
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(png.data(), 1, png.size(), file) == png.size();
  // The file is closed even when the write fell short; closing flushes buffered bytes and can fail
  // on its own, so both must succeed.
  return std::fclose(file) == 0 && written;
}
