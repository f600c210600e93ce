// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/state_file.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <vector>

#include "host/output_file.h"
#include "host/plugin_report.h"
#include "host/preset_file.h"

namespace host {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Far beyond any plug-in's state; keeps a mistaken path such as /dev/zero
// from reading forever.
constexpr std::uintmax_t kMaxStateBytes = std::uintmax_t{1} << 30;

// --- The plug-in's side, through its dispatcher ---

bool KeepsChunks(const Plugin& plugin) { return plugin.HasFlag(effFlagsProgramChunks); }

// Lowercase two-digit hex with single spaces between bytes, e.g. {0x00, 0x00, 0x7A, 0xC4} gives
// "00 00 7a c4". Four chars hold a space, two digits and the terminator.
std::string Hex(std::span<const std::uint8_t> bytes) {
  std::string text;
  for (const std::uint8_t byte : bytes) {
    char digits[4];
    std::snprintf(digits, sizeof digits, "%s%02x", text.empty() ? "" : " ", byte);
    text += digits;
  }
  return text;
}

// `program` picks the program chunk over the bank chunk. An empty chunk is an error rather than a
// state.
Bytes GetChunk(Plugin& plugin, bool program) {
  Bytes chunk = plugin.Chunk(program);
  if (chunk.empty()) throw HostError(plugin.path() + " gave no state chunk");
  return chunk;
}

// Plug-ins known here that ignore, without a word, a chunk that does not
// begin with their marker, and take what a cut one holds, leaving the rest
// at their defaults; zeft-host refuses both instead of calling the state
// restored. ZEFT's state begins with the float -1000.0, little-endian.
struct ChunkMarker {
  VstInt32 uniqueId;
  std::array<std::uint8_t, 4> marker;
};

// Each entry pairs a plug-in's unique ID, with its four characters packed high byte first, and the
// bytes its chunk must begin with.
constexpr ChunkMarker kChunkMarkers[] = {
    {('Z' << 24) | ('E' << 16) | ('F' << 8) | 'T', {0x00, 0x00, 0x7A, 0xC4}},
};

// Only a plug-in whose unique ID has an entry is checked; any other takes the chunk unchecked. The
// chunk must start with the marker and be at least as long as the plug-in's current chunk of the
// same kind; a longer chunk passes.
void CheckKnownChunk(Plugin& plugin, bool program, const Bytes& chunk, const std::string& path) {
  for (const ChunkMarker& known : kChunkMarkers) {
    if (known.uniqueId != plugin.effect().uniqueID) continue;
    if (chunk.size() < known.marker.size() ||
        !std::equal(known.marker.begin(), known.marker.end(), chunk.begin())) {
      throw HostError(path + " is not a state of " + plugin.path() +
                      ": it does not begin with the plug-in's marker " + Hex(known.marker) +
                      ", so the plug-in would ignore it");
    }
    // The plug-in's own state now is as long as any it wrote.
    const std::size_t whole = GetChunk(plugin, program).size();
    // E.g. with a current chunk of 260 bytes, a 200-byte file is refused, while a 260- or 300-byte
    // one goes on.
    if (chunk.size() < whole) {
      throw HostError(path + " is a truncated state of " + plugin.path() + ": " +
                      std::to_string(chunk.size()) + " bytes, where the plug-in's state has " +
                      std::to_string(whole));
    }
  }
}

// Checks run before the dispatch, so a refused chunk never reaches the plug-in. Index 1 sets a
// program chunk and 0 the bank chunk, and the plug-in's answer is not looked at.
void SetChunk(Plugin& plugin, bool program, Bytes chunk, const std::string& path) {
  CheckKnownChunk(plugin, program, chunk, path);
  plugin.Dispatch(effSetChunk, program ? 1 : 0, static_cast<VstIntPtr>(chunk.size()), chunk.data());
}

// Values a host may pass: one per parameter, each within 0..1.
void SetParameters(Plugin& plugin, const std::vector<float>& values, const std::string& path) {
  // The count must match exactly, and every value is checked before any is set, so a refused file
  // changes no parameter. NaN fails both comparisons and is refused too.
  const VstInt32 count = plugin.effect().numParams;
  if (values.size() != static_cast<std::size_t>(count)) {
    throw HostError(path + " holds " + std::to_string(values.size()) + " parameter values; " +
                    plugin.path() + " has " + std::to_string(count) + " parameters");
  }
  if (!std::all_of(values.begin(), values.end(), [](float v) { return v >= 0.0f && v <= 1.0f; })) {
    throw HostError(path + " is not a state of " + plugin.path() +
                    ": it holds parameter values outside 0..1");
  }
  for (VstInt32 i = 0; i < count; ++i) plugin.SetParameter(i, values[static_cast<std::size_t>(i)]);
}

// The buffer is zero-filled and one longer than the longest name copied, so it always ends in a
// terminator; a longer name is cut to kVstMaxProgNameLen characters.
void SetProgramName(Plugin& plugin, const std::string& name) {
  std::array<char, kVstMaxProgNameLen + 1> text{};
  name.copy(text.data(), kVstMaxProgNameLen);
  plugin.Dispatch(effSetProgramName, 0, 0, text.data());
}

// A plug-in that reports no programs is treated as having one.
VstInt32 ProgramCount(const Plugin& plugin) { return std::max(plugin.effect().numPrograms, 1); }

PresetProgram CurrentProgram(Plugin& plugin) {
  return {plugin.ProgramName(), plugin.ParameterValues()};
}

// Visits every program, then returns to the one that was current.
std::vector<PresetProgram> EveryProgram(Plugin& plugin) {
  // Switching programs changes the plug-in's current one, so the starting program is remembered
  // and selected again at the end.
  const VstIntPtr current = plugin.Dispatch(effGetProgram);
  std::vector<PresetProgram> programs;
  for (VstInt32 i = 0; i < ProgramCount(plugin); ++i) {
    plugin.Dispatch(effSetProgram, 0, i);
    programs.push_back(CurrentProgram(plugin));
  }
  plugin.Dispatch(effSetProgram, 0, current);
  return programs;
}

// The program count must match the plug-in's. Each program is selected, then given its name and
// values. Finally the preset's current program is selected when it is in range, and program 0
// otherwise.
void SetEveryProgram(Plugin& plugin, const Preset& preset, const std::string& path) {
  if (preset.programs.size() != static_cast<std::size_t>(ProgramCount(plugin))) {
    throw HostError(path + " holds " + std::to_string(preset.programs.size()) + " programs; " +
                    plugin.path() + " has " + std::to_string(ProgramCount(plugin)));
  }
  for (std::size_t i = 0; i < preset.programs.size(); ++i) {
    plugin.Dispatch(effSetProgram, 0, static_cast<VstIntPtr>(i));
    SetProgramName(plugin, preset.programs[i].name);
    SetParameters(plugin, preset.programs[i].parameters, path);
  }
  const bool known = preset.currentProgram >= 0 && preset.currentProgram < ProgramCount(plugin);
  plugin.Dispatch(effSetProgram, 0, known ? preset.currentProgram : 0);
}

// --- Raw form: the bank chunk, or the parameter values little-endian ---

Bytes LittleEndianFloats(const std::vector<float>& values) {
  // Four bytes per value, lowest first, e.g. 1.0f (bits 0x3F800000) gives 00 00 80 3F.
  Bytes bytes;
  for (const float value : values) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back((bits >> shift) & 0xFF);
  }
  return bytes;
}

// Takes whole groups of four bytes; fewer than four left at the end are skipped. RestoreRaw's size
// check leaves none.
std::vector<float> FloatsFromLittleEndian(const Bytes& bytes) {
  std::vector<float> values;
  for (std::size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; --i) bits = (bits << 8) | bytes[at + static_cast<std::size_t>(i)];
    values.push_back(std::bit_cast<float>(bits));
  }
  return values;
}

// Raw form: the bank chunk for a plug-in that keeps chunks, the current parameter values
// otherwise.
Bytes RawState(Plugin& plugin) {
  return KeepsChunks(plugin) ? GetChunk(plugin, false)
                             : LittleEndianFloats(plugin.ParameterValues());
}

// An empty file is refused first. A chunk plug-in takes the bytes as its bank chunk; any other
// needs exactly four bytes per parameter, e.g. 10 parameters need 40 bytes.
void RestoreRaw(Plugin& plugin, Bytes bytes, const std::string& path) {
  if (bytes.empty()) throw HostError(path + " is empty");
  if (KeepsChunks(plugin)) {
    SetChunk(plugin, false, std::move(bytes), path);
    return;
  }
  const std::size_t expected = static_cast<std::size_t>(plugin.effect().numParams) * 4;
  if (bytes.size() != expected) {
    throw HostError(path + " is not a state of " + plugin.path() + ": it has " +
                    std::to_string(bytes.size()) + " bytes, not " + std::to_string(expected) +
                    " (one 32-bit float per parameter)");
  }
  SetParameters(plugin, FloatsFromLittleEndian(bytes), path);
}

// --- Preset files ---

Preset PresetOf(Plugin& plugin, bool bank) {
  // A program preset takes the program chunk (`!bank`), a bank the bank chunk. A chunk program
  // preset keeps only the program's name, and a value preset the name and values. A chunk bank
  // lists no programs, while a value bank lists every program.
  Preset preset;
  preset.bank = bank;
  preset.isChunk = KeepsChunks(plugin);
  preset.uniqueId = plugin.effect().uniqueID;
  preset.pluginVersion = plugin.effect().version;
  preset.parameterCount = plugin.effect().numParams;
  preset.programCount = plugin.effect().numPrograms;
  preset.currentProgram = static_cast<VstInt32>(plugin.Dispatch(effGetProgram));
  if (preset.isChunk) preset.chunk = GetChunk(plugin, !bank);
  if (!bank) {
    preset.programs.push_back(preset.isChunk ? PresetProgram{plugin.ProgramName(), {}}
                                             : CurrentProgram(plugin));
  } else if (!preset.isChunk) {
    preset.programs = EveryProgram(plugin);
  }
  return preset;
}

// Refuses a preset made for a plug-in with another unique ID.
void CheckOwner(const Plugin& plugin, const Preset& preset, const std::string& path) {
  if (preset.uniqueId == plugin.effect().uniqueID) return;
  throw HostError(path + " holds a state of plug-in ID " + UniqueIdText(preset.uniqueId) + "; " +
                  plugin.path() + " has ID " + UniqueIdText(plugin.effect().uniqueID));
}

// The owner is checked before anything is set. A chunk preset is refused by a plug-in without
// chunks, while a value preset may go to either kind. A bank goes in as the bank chunk or program
// by program. A program preset sets the program chunk or the first program's values, then the
// program's name.
void RestorePreset(Plugin& plugin, const Bytes& bytes, const std::string& path) {
  Preset preset = DecodePreset(bytes, path);
  CheckOwner(plugin, preset, path);
  if (preset.isChunk && !KeepsChunks(plugin)) {
    throw HostError(path + " holds a chunk, but " + plugin.path() +
                    " does not keep its programs as chunks");
  }
  if (preset.bank && preset.isChunk) {
    SetChunk(plugin, false, std::move(preset.chunk), path);
  } else if (preset.bank) {
    SetEveryProgram(plugin, preset, path);
  } else {
    if (preset.isChunk) {
      SetChunk(plugin, true, std::move(preset.chunk), path);
    } else {
      SetParameters(plugin, preset.programs[0].parameters, path);
    }
    SetProgramName(plugin, preset.programs[0].name);
  }
}

// --- Files ---

Bytes ReadStateFile(const std::string& path) {
  // The folder test uses an error code, so a missing path reaches fopen and is reported there with
  // the system's reason. Reading stops once the size passes the limit, so at most the limit plus
  // one 64 KiB block is held. ferror tells a failed read from the end of the file.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) throw HostError(path + " is a folder");
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) throw HostError(path + ": " + std::strerror(errno));
  Bytes bytes;
  std::array<std::uint8_t, 1 << 16> block;
  while (const std::size_t count = std::fread(block.data(), 1, block.size(), file)) {
    bytes.insert(bytes.end(), block.begin(), block.begin() + static_cast<std::ptrdiff_t>(count));
    if (bytes.size() > kMaxStateBytes) break;
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) throw HostError("cannot read " + path);
  if (bytes.size() > kMaxStateBytes) throw HostError(path + " is too large for a plug-in state");
  return bytes;
}

// Compares from the end and lowercases only `text`, so `ending` must be given in lowercase, e.g.
// "A.FXP" ends with ".fxp".
bool EndsWithIgnoringCase(const std::string& text, const std::string& ending) {
  return text.size() >= ending.size() &&
         std::equal(ending.rbegin(), ending.rend(), text.rbegin(), [](char a, char b) {
           return a == std::tolower(static_cast<unsigned char>(b));
         });
}

}  // namespace

// The form comes from the name alone, never from the contents.
StateForm StateFormOf(const std::string& path) {
  if (EndsWithIgnoringCase(path, ".fxp")) return StateForm::kProgram;
  if (EndsWithIgnoringCase(path, ".fxb")) return StateForm::kBank;
  return StateForm::kRaw;
}

// Returns the form, whether the plug-in keeps chunks and the number of bytes written, for the
// report.
SavedState SaveState(Plugin& plugin, const std::string& path, OutputFile::Existing existing) {
  const StateForm form = StateFormOf(path);
  const Bytes bytes = form == StateForm::kRaw
                          ? RawState(plugin)
                          : EncodePreset(PresetOf(plugin, form == StateForm::kBank));
  WriteOutput(path, bytes, existing);
  return {form, KeepsChunks(plugin), bytes.size()};
}

// A file named for the raw form whose bytes are a preset is still restored as a preset. An .fxp or
// .fxb name always goes to RestorePreset, which decodes the bytes.
void LoadState(Plugin& plugin, const std::string& path) {
  Bytes bytes = ReadStateFile(path);
  if (StateFormOf(path) == StateForm::kRaw && !IsPresetFile(bytes)) {
    RestoreRaw(plugin, std::move(bytes), path);
  } else {
    RestorePreset(plugin, bytes, path);
  }
}

}  // namespace host
