// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/image_cache.h"

#include <map>
#include <mutex>

namespace {

// Holds weak pointers only, so the map never keeps a picture alive; an entry whose image has died
// stays in the map and is decoded again the next time its key is asked for.
struct Cache {
  std::mutex lock;
  std::map<std::string, std::weak_ptr<const CPackedImage>> images;
};

// A function-local static, built on the first call; the language makes that first construction
// happen once even when threads call at the same moment.
Cache& TheCache() {
  static Cache cache;
  return cache;
}

}  // namespace

std::shared_ptr<const CPackedImage> SharedImage(const std::string& key,
                                                const std::function<CPackedImage()>& decode) {
  Cache& cache = TheCache();
  // Held while decoding, so two editors opening at once decode only once.
  std::lock_guard<std::mutex> hold(cache.lock);
  // operator[] adds an empty weak pointer for a new key, and locking it gives null, so the first
  // request for a key falls through to decode.
  std::weak_ptr<const CPackedImage>& slot = cache.images[key];
  if (std::shared_ptr<const CPackedImage> image = slot.lock()) return image;
  CPackedImage decoded = decode();
  if (decoded.isEmpty()) {
    // Dropping the key keeps a failure out of the map, so a later call tries decode again; slot
    // refers to the erased entry and is not touched after this.
    cache.images.erase(key);
    return nullptr;
  }
  auto image = std::make_shared<const CPackedImage>(std::move(decoded));
  slot = image;
  return image;
}

std::size_t SharedImageBytes() {
  Cache& cache = TheCache();
  std::lock_guard<std::mutex> hold(cache.lock);
  std::size_t bytes = 0;
  // Entries whose image has died add nothing.
  for (const auto& [key, slot] : cache.images) {
    if (const std::shared_ptr<const CPackedImage> image = slot.lock()) bytes += image->size();
  }
  return bytes;
}
