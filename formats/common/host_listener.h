// SPDX-License-Identifier: GPL-3.0-or-later
// What a ZEFT instance asks of the host of a format adapter: the VST 2.4
// host callbacks that mean something in another format, and the changes
// made on the panel. The adapter implements the ones its format carries;
// the others keep their neutral answers.
#pragma once

#include "plugin/vst/aeffect.h"

namespace formats {

class HostListener {
 public:
  virtual ~HostListener() = default;

  // A parameter the user changed in the editor (normalised 0..1), framed by
  // beginEdit and endEdit as one gesture. Also what audioMasterAutomate,
  // audioMasterBeginEdit and audioMasterEndEdit become. Called on the
  // editor's thread.
  virtual void beginEdit(int /*index*/) {}
  virtual void parameterEdited(int /*index*/, float /*value*/) {}
  virtual void endEdit(int /*index*/) {}

  // audioMasterSizeWindow: the editor wants this size; true when the host
  // resized its window.
  virtual bool resizeEditor(int /*width*/, int /*height*/) { return false; }

  // audioMasterGetTime: the transport of the block being processed, or null
  // when the format gives none. Called on the audio thread, several times a
  // block: must not allocate, lock or wait.
  virtual const VstTimeInfo* timeInfo() { return nullptr; }

  // audioMasterUpdateDisplay: parameter texts or values changed in a way
  // the host should read again.
  virtual void displayChanged() {}
};

}  // namespace formats
