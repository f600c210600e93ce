// SPDX-License-Identifier: GPL-3.0-or-later
// The VST 2 preset files that hosts exchange: a program (.fxp) or a bank
// (.fxb), each holding either the plug-in's opaque chunk or its parameter
// values. Every number in the header is big-endian, and so are parameter
// values; a chunk is kept byte for byte as the plug-in gave it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "plugin/vst/aeffect.h"

namespace host {

struct PresetProgram {
  std::string name;               // at most 27 characters are kept
  std::vector<float> parameters;  // empty in a chunk preset

  bool operator==(const PresetProgram&) const = default;
};

struct Preset {
  bool bank = false;     // 'FBCh' / 'FxBk' rather than 'FPCh' / 'FxCk'
  bool isChunk = false;  // an opaque chunk rather than parameter values
  VstInt32 uniqueId = 0;
  VstInt32 pluginVersion = 0;
  // The header's counts where no values are stored: a chunk program's
  // parameters and a chunk bank's programs.
  VstInt32 parameterCount = 0;
  VstInt32 programCount = 0;
  VstInt32 currentProgram = 0;  // of a bank
  std::vector<std::uint8_t> chunk;
  // A program file holds exactly one (its name, and its values unless it is
  // a chunk); a parameter bank one per program; a chunk bank none.
  std::vector<PresetProgram> programs;

  bool operator==(const Preset&) const = default;
};

std::vector<std::uint8_t> EncodePreset(const Preset& preset);

// Whether the bytes begin as every preset file does ('CcnK'), whatever the
// file is called.
bool IsPresetFile(std::span<const std::uint8_t> bytes);

// Reads a preset file's bytes; `path` names the file in errors. Throws
// HostError for anything that is not a complete preset file.
Preset DecodePreset(std::span<const std::uint8_t> bytes, const std::string& path);

}  // namespace host
