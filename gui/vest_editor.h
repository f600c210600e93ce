// The editor object and the host services that concern the editor as a
// whole. The window itself is not there yet: opening answers 0.
#pragma once

#include <cstdint>

#include "plugin/vst/audioeffect.h"

class CVeST;

class CVeSTEditor : public AEffEditor {
 public:
  CVeSTEditor(CVeST* plugin, std::int32_t width, std::int32_t height);

  bool getRect(ERect** rect) override;

  CVeST* plugin;
  std::int32_t width;
  std::int32_t height;

 private:
  ERect rect_;
};

std::int32_t VeST_CreateEditor(CVeST* host, std::int32_t width, std::int32_t height) noexcept;
std::int32_t VeST_GetEditorSize(CVeST* host, std::int32_t* width, std::int32_t* height) noexcept;
std::int32_t VeST_Redraw(CVeST* host) noexcept;
