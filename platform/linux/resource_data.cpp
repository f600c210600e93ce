// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's images, assembled into the library by zeft_embed_blobs
// (resources/CMakeLists.txt) in id order.
#include <iterator>

#include "platform/platform.h"

extern "C" {
extern const unsigned char zeft_image_0_begin[], zeft_image_0_end[];
extern const unsigned char zeft_image_1_begin[], zeft_image_1_end[];
extern const unsigned char zeft_image_2_begin[], zeft_image_2_end[];
extern const unsigned char zeft_image_3_begin[], zeft_image_3_end[];
extern const unsigned char zeft_image_4_begin[], zeft_image_4_end[];
extern const unsigned char zeft_image_5_begin[], zeft_image_5_end[];
}

namespace platform {

namespace {

struct Blob {
  const unsigned char* begin;
  const unsigned char* end;
};

constexpr Blob kImages[] = {
    {zeft_image_0_begin, zeft_image_0_end}, {zeft_image_1_begin, zeft_image_1_end},
    {zeft_image_2_begin, zeft_image_2_end}, {zeft_image_3_begin, zeft_image_3_end},
    {zeft_image_4_begin, zeft_image_4_end}, {zeft_image_5_begin, zeft_image_5_end},
};

}  // namespace

std::span<const unsigned char> ResourceData(int id) noexcept {
  if (id < 0 || id >= static_cast<int>(std::size(kImages))) return {};
  return {kImages[id].begin, kImages[id].end};
}

}  // namespace platform
