// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/editor_snapshot.h"

#include "gui/toolkit/frame.h"
#include "gui/vest_editor.h"
#include "plugin/cvest.h"
#include "plugin/guarded.h"

std::intptr_t DrawEditorSnapshot(CVeST* host, void* snapshot) noexcept {
  const auto* editor = static_cast<const CVeSTEditor*>(host->getEditor());
  // A null snapshot, a closed editor, or an editor without a frame all answer 0 without rendering.
  if (snapshot == nullptr || editor == nullptr || editor->getFrame() == nullptr) return 0;
  return Guarded(std::intptr_t{0}, [&] {
    const CPixelBuffer& pixels = editor->getFrame()->render();
    auto& out = *static_cast<EditorSnapshot*>(snapshot);
    out.width = pixels.width();
    out.height = pixels.height();
    // This points into the buffer that render returned by reference, so its lifetime is tied to
    // the frame rather than to this call.
    out.rgba = pixels.data();
    return std::intptr_t{1};
  });
}
