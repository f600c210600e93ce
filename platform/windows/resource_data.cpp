// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's images as resources in the module (zeft.rc): image n is id
// n of type DATA, and of types DATA1_5X and DATA2X in the sharper sets.
#include <iterator>

#include "platform/platform.h"
#include "platform/windows/module_handle.h"

namespace platform {

namespace {

constexpr const char* kSetTypes[] = {"DATA", "DATA1_5X", "DATA2X"};

}  // namespace

std::span<const unsigned char> ResourceData(int id, ArtworkSet set) noexcept {
  const auto index = static_cast<std::size_t>(set);
  // Ids are 16-bit on Windows; a larger number would be read as a name.
  if (id < 0 || id > 0xFFFF || index >= std::size(kSetTypes)) return {};
  const HMODULE module = ModuleHandle();
  HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), kSetTypes[index]);
  if (info == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, info);
  if (loaded == nullptr) return {};
  const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
  if (bytes == nullptr) return {};
  return {bytes, SizeofResource(module, info)};
}

}  // namespace platform
