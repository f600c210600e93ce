// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's images, assembled into the library by zeft_embed_blobs
// (resources/CMakeLists.txt) in id order, one run of symbols per set.
#include <iterator>

#include "platform/platform.h"

// Declares the begin and end symbols of one prefix's six images. The names must match those the
// embedding step emits, or linking fails.
#define ZEFT_IMAGE_SET(prefix)                                               \
  extern const unsigned char prefix##_0_begin[], prefix##_0_end[];         \
  extern const unsigned char prefix##_1_begin[], prefix##_1_end[];         \
  extern const unsigned char prefix##_2_begin[], prefix##_2_end[];         \
  extern const unsigned char prefix##_3_begin[], prefix##_3_end[];         \
  extern const unsigned char prefix##_4_begin[], prefix##_4_end[];         \
  extern const unsigned char prefix##_5_begin[], prefix##_5_end[];

extern "C" {
ZEFT_IMAGE_SET(zeft_image)
ZEFT_IMAGE_SET(zeft_image_1_5x)
ZEFT_IMAGE_SET(zeft_image_2x)
}

namespace platform {

namespace {

// One image's bytes, the half-open range [begin, end).
struct Blob {
  const unsigned char* begin;
  const unsigned char* end;
};

#define ZEFT_IMAGE_BLOBS(prefix)                                                         \
  {{prefix##_0_begin, prefix##_0_end}, {prefix##_1_begin, prefix##_1_end},               \
   {prefix##_2_begin, prefix##_2_end}, {prefix##_3_begin, prefix##_3_end},               \
   {prefix##_4_begin, prefix##_4_end}, {prefix##_5_begin, prefix##_5_end}}

// Must equal the number of symbol pairs ZEFT_IMAGE_SET declares per prefix.
constexpr int kImagesPerSet = 6;
// The row is picked by ArtworkSet's numeric value, so the row order (base, 1.5x, 2x) must match
// that enum's values.
constexpr Blob kImages[][kImagesPerSet] = {
    ZEFT_IMAGE_BLOBS(zeft_image), ZEFT_IMAGE_BLOBS(zeft_image_1_5x), ZEFT_IMAGE_BLOBS(zeft_image_2x)};

}  // namespace

std::span<const unsigned char> ResourceData(int id, ArtworkSet set) noexcept {
  const auto index = static_cast<std::size_t>(set);
  // An id outside 0 to 5 or an unknown set gives an empty span instead of reading past the table.
  // A negative set value cast to size_t becomes huge and also fails the check.
  if (id < 0 || id >= kImagesPerSet || index >= std::size(kImages)) return {};
  return {kImages[index][id].begin, kImages[index][id].end};
}

}  // namespace platform
