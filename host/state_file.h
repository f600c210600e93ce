// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in's state in a file, saved and restored through its dispatcher.
// The file's name picks the form it is saved in (a preset file is loaded
// as one whatever its name):
// - NAME.fxp: a VST program preset, NAME.fxb: a VST bank (preset_file.h),
//   which carry the plug-in's unique ID and so are checked on loading;
// - any other name: the state as hosts keep it in their projects, the
//   plug-in's bank chunk byte for byte, or, for a plug-in that does not keep
//   its programs as chunks, its parameter values as little-endian 32-bit
//   floats.
#pragma once

#include <cstddef>
#include <string>

#include "host/output_file.h"
#include "host/plugin_host.h"

namespace host {

enum class StateForm { kRaw, kProgram, kBank };

StateForm StateFormOf(const std::string& path);

struct SavedState {
  StateForm form;
  bool isChunk;       // the plug-in's chunk rather than its parameter values
  std::size_t bytes;  // of the file
};

// Writes the plug-in's current state to `path`, complete or not at all.
// Throws HostError.
SavedState SaveState(Plugin& plugin, const std::string& path, OutputFile::Existing existing);

// Restores the state saved in `path`. Throws HostError for a file that
// cannot be read, that is not a state of this plug-in, that is truncated,
// or that a plug-in known here would ignore or take in part (for ZEFT, a
// chunk without its marker or shorter than its own).
void LoadState(Plugin& plugin, const std::string& path);

}  // namespace host
