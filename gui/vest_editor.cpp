#include "gui/vest_editor.h"

#include "plugin/cvest.h"

CVeSTEditor::CVeSTEditor(CVeST* plugin, std::int32_t width, std::int32_t height)
    : AEffEditor(plugin),
      plugin(plugin),
      width(width),
      height(height),
      rect_{0, 0, static_cast<std::int16_t>(height), static_cast<std::int16_t>(width)} {}

bool CVeSTEditor::getRect(ERect** rect) {
  *rect = &rect_;
  return true;
}

std::int32_t VeST_CreateEditor(CVeST* host, std::int32_t width, std::int32_t height) noexcept {
  if (host == nullptr || host->getEditor() != nullptr) return 0;
  host->setEditor(new CVeSTEditor(host, width, height));
  return 1;
}

std::int32_t VeST_GetEditorSize(CVeST* host, std::int32_t* width, std::int32_t* height) noexcept {
  if (host == nullptr) return 0;
  const auto* editor = static_cast<const CVeSTEditor*>(host->getEditor());
  if (editor == nullptr) return 0;
  if (width != nullptr) *width = editor->width;
  if (height != nullptr) *height = editor->height;
  return 1;
}

std::int32_t VeST_Redraw(CVeST*) noexcept { return 0; }
