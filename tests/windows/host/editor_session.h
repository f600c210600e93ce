// SPDX-License-Identifier: GPL-3.0-or-later
// The test host's editor session (Windows): the editor opened in a real host
// window, idled as a DAW idles it, photographed from the X server that shows
// Wine's windows, and a knob dragged with synthesised input.
#pragma once

#include <string>

#include "checks.h"
#include "plugin_library.h"

struct EditorSessionFiles {
  std::string panelImage;  // the panel's artwork, which the editor must show
  std::string screenshot;  // taken by the caller between ready and go
  std::string ready;       // written, with the editor's place on screen, when it is shown
  std::string go;          // appears when the screenshot is taken
};

void RunEditorSession(const PluginLibrary& library, const EditorSessionFiles& files, Checks& checks);
