// SPDX-License-Identifier: GPL-3.0-or-later
// Every opcode of the dispatcher with arguments a careful host could pass,
// in both the suspended and the resumed state, and opcodes no version of
// the interface defines.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <vector>

#include "host/validator/audio_driver.h"
#include "host/validator/check_groups.h"

namespace host::validator {
namespace {

// The sweep covers opcodes 0 to 80. The unknown-opcode check goes on to 100 and beyond.
constexpr VstInt32 kLastOpcode = 80;
// This is the first opcode past the last one the SDK header defines. Everything from here up must
// answer 0.
constexpr VstInt32 kKnownOpcodes = effGetNumMidiOutputChannels + 1;
constexpr double kRate = 44100.0;
constexpr int kBlock = 512;

// Opcodes the sweep leaves to other checks: open and close are the
// lifecycle, and opening the editor needs a window.
bool IsLeftToOtherChecks(VstInt32 opcode) {
  // effEditClose and effEditIdle are still sent by the sweep, without an editor ever being opened.
  return opcode == effOpen || opcode == effClose || opcode == effEditOpen;
}

// Opcodes a host sends only while the plug-in is suspended.
bool ChangesTheSetup(VstInt32 opcode) {
  // These are skipped only in the resumed sweep. The suspended sweep sends them too.
  return opcode == effSetSampleRate || opcode == effSetBlockSize || opcode == effMainsChanged ||
         opcode == effSetBlockSizeAndSampleRate || opcode == effSetSpeakerArrangement ||
         opcode == effSetProcessPrecision;
}

struct DispatchArguments {
  VstInt32 index = 0;
  VstIntPtr value = 0;
  void* ptr = nullptr;
  float opt = 0.0f;
};

// Zeroed memory behind every pointer an opcode may follow: empty texts,
// empty event lists, zero-frame variable I/O, pointer slots.
class Scratch {
 public:
  // Both channel pointers alias the same kBlock floats, and inputs and outputs share the one
  // array. The frame counts are zero, so nothing should be read or written there.
  Scratch() : bytes_(65536), floats_(kBlock) {
    channels_[0] = channels_[1] = floats_.data();
    variableIo_.inputs = channels_;
    variableIo_.outputs = channels_;
    variableIo_.inputProcessed = &processed_[0];
    variableIo_.outputProcessed = &processed_[1];
  }

  DispatchArguments For(VstInt32 opcode) {
    // The bytes are re-zeroed and the slots cleared before every opcode, so whatever one opcode
    // wrote is never seen by the next.
    std::fill(bytes_.begin(), bytes_.end(), 0);
    slots_[0] = slots_[1] = nullptr;
    DispatchArguments arguments;
    arguments.ptr = bytes_.data();
    switch (opcode) {
      case effSetSampleRate:
        arguments.opt = static_cast<float>(kRate);
        break;
      case effSetBlockSize:
      case effSetTotalSampleToProcess:
        arguments.value = kBlock;
        break;
      case effSetBlockSizeAndSampleRate:
        arguments.value = kBlock;
        arguments.opt = static_cast<float>(kRate);
        break;
      case effEditGetRect:
      case effGetChunk:
        // These opcodes hand back a pointer through ptr, so ptr points at a pointer slot rather
        // than at the byte buffer.
        arguments.ptr = &slots_[0];
        break;
      case effProcessVarIo:
        arguments.ptr = &variableIo_;
        break;
      case effSetSpeakerArrangement:
        // The upper half of the zeroed bytes goes in value, and ptr still points at the start, so
        // the two arguments never overlap.
        arguments.value = reinterpret_cast<VstIntPtr>(bytes_.data() + bytes_.size() / 2);
        break;
      case effGetSpeakerArrangement:
        // value and ptr each get a separate zeroed slot, so the two results cannot overwrite each
        // other.
        arguments.value = reinterpret_cast<VstIntPtr>(&slots_[0]);
        arguments.ptr = &slots_[1];
        break;
      default:
        break;
    }
    return arguments;
  }

 private:
  // The layout of VstVariableIo.
  struct VariableIo {
    float** inputs;
    float** outputs;
    VstInt32 inputFrames = 0;
    VstInt32 outputFrames = 0;
    VstInt32* inputProcessed;
    VstInt32* outputProcessed;
  };

  std::vector<std::uint8_t> bytes_;
  std::vector<float> floats_;
  float* channels_[2] = {};
  VstInt32 processed_[2] = {};
  VariableIo variableIo_{};
  void* slots_[2] = {};
};

// index is always 0, and the other arguments come from Scratch::For for that opcode.
VstIntPtr DispatchHarmlessly(Plugin& plugin, Scratch& scratch, VstInt32 opcode) {
  const DispatchArguments arguments = scratch.For(opcode);
  return plugin.Dispatch(opcode, arguments.index, arguments.value, arguments.ptr, arguments.opt);
}

// After the sweep the plug-in must still start and process.
OutputScan ProcessAfterwards(Plugin& plugin) {
  // Only the finiteness of the output is judged afterwards, not its level or content.
  plugin.Start(kRate, kBlock);
  AudioDriver<float> driver(plugin, kBlock);
  return driver.Run(Music(kRate, 3), kBlock * 16, kBlock);
}

void CheckSweep(Validation& validation, bool resumed) {
  Plugin plugin(validation.options.plugin);
  Scratch scratch;
  // When resumed, Start comes before the sweep and Stop after it, so ProcessAfterwards begins from
  // a suspended instance in both sweeps.
  if (resumed) plugin.Start(kRate, kBlock);
  int sent = 0;
  for (VstInt32 opcode = 0; opcode <= kLastOpcode; ++opcode) {
    // If all the listed opcodes lie within 0 to 80, the suspended sweep sends 81 - 3 = 78 opcodes
    // and the resumed one sends 78 - 6 = 72.
    if (IsLeftToOtherChecks(opcode) || (resumed && ChangesTheSetup(opcode))) continue;
    DispatchHarmlessly(plugin, scratch, opcode);
    ++sent;
  }
  if (resumed) plugin.Stop();
  const OutputScan scan = ProcessAfterwards(plugin);
  Findings findings;
  if (!scan.Finite()) findings.Add("processing afterwards: " + scan.Describe());
  validation.report.Expect(std::string("opcodes 0 to 80 with harmless arguments, ") +
                               (resumed ? "resumed" : "suspended"),
                           findings, std::to_string(sent) + " opcodes, then processing");
}

void CheckUnknownOpcodes(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  Scratch scratch;
  std::vector<VstInt32> opcodes;
  // These are the undefined opcodes directly above the known ones, up to 100.
  for (VstInt32 opcode = kKnownOpcodes; opcode <= kLastOpcode + 20; ++opcode) {
    opcodes.push_back(opcode);
  }
  // Fixed extremes cover both signs and the limits of a 32-bit int.
  for (const VstInt32 opcode : {1000, 65535, -1, -1000, INT_MAX, INT_MIN}) {
    opcodes.push_back(opcode);
  }
  // The 50 random opcodes may repeat or match fixed ones. Duplicates are simply sent again.
  for (int i = 0; i < 50; ++i) opcodes.push_back(validation.Between(kKnownOpcodes, INT_MAX));
  Findings findings;
  for (const VstInt32 opcode : opcodes) {
    const VstIntPtr answer = DispatchHarmlessly(plugin, scratch, opcode);
    // Any non-zero answer counts as a finding. The collection still goes on, so every offender is
    // counted in the summary.
    if (answer != 0) {
      findings.Add("opcode " + std::to_string(opcode) + " answers " + std::to_string(answer));
    }
  }
  const OutputScan scan = ProcessAfterwards(plugin);
  if (!scan.Finite()) findings.Add("processing afterwards: " + scan.Describe());
  validation.report.Expect("unknown opcodes answer 0", findings,
                           std::to_string(opcodes.size()) + " opcodes");
}

}  // namespace

void RunDispatcherChecks(Validation& validation) {
  CheckSweep(validation, false);
  CheckSweep(validation, true);
  CheckUnknownOpcodes(validation);
}

}  // namespace host::validator
