// SPDX-License-Identifier: GPL-3.0-or-later
// The editor's images as resources of type DATA in the module (zeft.rc);
// image n is id n.
#include "platform/platform.h"
#include "platform/windows/module_handle.h"

namespace platform {

std::span<const unsigned char> ResourceData(int id) noexcept {
  // Ids are 16-bit on Windows; a larger number would be read as a name.
  if (id < 0 || id > 0xFFFF) return {};
  const HMODULE module = ModuleHandle();
  HRSRC info = FindResourceA(module, MAKEINTRESOURCEA(id), "DATA");
  if (info == nullptr) return {};
  HGLOBAL loaded = LoadResource(module, info);
  if (loaded == nullptr) return {};
  const auto* bytes = static_cast<const unsigned char*>(LockResource(loaded));
  if (bytes == nullptr) return {};
  return {bytes, SizeofResource(module, info)};
}

}  // namespace platform
