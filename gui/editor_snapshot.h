// SPDX-License-Identifier: GPL-3.0-or-later
// zeft-host's private request to draw ZEFT's editor off screen: open the
// editor with no parent window, then send effVendorSpecific with index
// kEditorSnapshotTag and ptr to an EditorSnapshot. Each request draws the
// editor once, through the view and the runtime's drawing hook, and answers
// 1 with the pixels filled in.
#pragma once

#include <cstdint>

class CVeST;

inline constexpr std::int32_t kEditorSnapshotTag = 0x5A536E70;  // "ZSnp"

struct EditorSnapshot {
  std::int32_t width = 0;
  std::int32_t height = 0;
  // Opaque red, green, blue, alpha bytes in rows from the top; valid until
  // the next request or until the editor closes.
  const unsigned char* rgba = nullptr;
};

// 0 when the editor is not open or snapshot is null.
std::intptr_t DrawEditorSnapshot(CVeST* host, void* snapshot) noexcept;
