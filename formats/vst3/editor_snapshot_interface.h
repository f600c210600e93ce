// SPDX-License-Identifier: GPL-3.0-or-later
// zeft-host's private request of ZEFT's VST3 view, the twin of the VST 2.4
// build's (gui/editor_snapshot.h): a view asked for this interface before
// it is attached draws the editor off screen. Each call draws it once, as
// a redraw would, and answers kResultOk with the pixels; they stay valid
// until the next call or until the view goes.
#pragma once

#include "formats/vst3/interface/base.h"
#include "gui/editor_snapshot.h"

namespace vst3 {

class IEditorSnapshot : public FUnknown {
 public:
  virtual tresult VST3_API drawSnapshot(EditorSnapshot* snapshot) = 0;

  static constexpr Uid iid = MakeUid(0xD63E0CB8, 0x79014EDB, 0xA58CD50C, 0x1775CA7D);

 protected:
  ~IEditorSnapshot() = default;
};

}  // namespace vst3
