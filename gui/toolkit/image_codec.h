// SPDX-License-Identifier: GPL-3.0-or-later
// Image files in and out: PNG (also JPEG, BMP and GIF) decoded with
// stb_image, PNG written with stb_image_write.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "gui/toolkit/pixel_buffer.h"

// An empty buffer when the data cannot be decoded.
CPixelBuffer DecodeImage(std::span<const std::uint8_t> encoded);
CPixelBuffer DecodeImageFile(const std::string& path);

// The image as PNG bytes; empty for an empty image.
std::vector<std::uint8_t> EncodePng(const CPixelBuffer& image);
bool WritePng(const std::string& path, const CPixelBuffer& image);
