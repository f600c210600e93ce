// SPDX-License-Identifier: GPL-3.0-or-later
// The descriptor and every text a host asks for, within the limits of the
// interface: hosts give buffers of exactly those sizes.
#include <cstdio>

#include "host/validator/check_groups.h"
#include "host/validator/guarded_text.h"

namespace host::validator {
namespace {

// Sanity bounds for the descriptor's counts. Zero inputs is allowed, but outputs must be at least
// one.
constexpr int kMostChannels = 64;
constexpr int kMostParameters = 100000;
constexpr VstIntPtr kLastCategory = 11;  // kPlugCategShell... kPlugCategGenerator
// VstPinProperties: a 64-character label, flags, arrangement, an 8-character
// short label and 48 reserved bytes.
constexpr std::size_t kPinLabelSize = 64;
// This is 64 + 4 + 4 + 8 + 48 = 128 bytes. A query whose written count exceeds 128 has gone past
// the structure a host would pass.
constexpr std::size_t kPinPropertiesSize = kPinLabelSize + 4 + 4 + 8 + 48;

// The texts hosts commonly ask about.
constexpr const char* kCanDoTexts[] = {
    "sendVstEvents",      "sendVstMidiEvent", "receiveVstEvents", "receiveVstMidiEvent",
    "receiveVstTimeInfo", "offline",          "midiProgramNames", "bypass",
    "2in2out",            "1in1out",          "plugAsChannelInsert",
};

// Every inconsistency is collected rather than stopping at the first, so one failure line can list
// several, summarised by Findings.
void CheckDescriptor(Validation& validation, Plugin& plugin) {
  const AEffect& effect = plugin.effect();
  Findings findings;
  if (effect.numInputs < 0 || effect.numInputs > kMostChannels) {
    findings.Add(std::to_string(effect.numInputs) + " inputs");
  }
  if (effect.numOutputs < 1 || effect.numOutputs > kMostChannels) {
    findings.Add(std::to_string(effect.numOutputs) + " outputs");
  }
  if (effect.numParams < 0 || effect.numParams > kMostParameters) {
    findings.Add(std::to_string(effect.numParams) + " parameters");
  }
  if (effect.numPrograms < 0) findings.Add(std::to_string(effect.numPrograms) + " programs");
  // Both the flag and the function pointer are required. Having only one of them is a finding.
  if (!plugin.HasFlag(effFlagsCanReplacing) || effect.processReplacing == nullptr) {
    findings.Add("no processReplacing, which VST 2.4 requires");
  }
  // Double precision is optional. Only a flag declared without a function to back it counts as a
  // finding.
  if (plugin.HasFlag(effFlagsCanDoubleReplacing) && effect.processDoubleReplacing == nullptr) {
    findings.Add("declares double precision without processDoubleReplacing");
  }
  if (effect.setParameter == nullptr || effect.getParameter == nullptr) {
    findings.Add("no setParameter or getParameter");
  }
  // The descriptor itself is not changed here. A negative program count is reported here, and
  // CheckNameTexts then simply queries no indexed names.
  if (effect.uniqueID == 0) findings.Add("unique ID 0");
  if (effect.initialDelay < 0) findings.Add("negative initial delay");
  const VstIntPtr version = plugin.Dispatch(effGetVstVersion);
  if (version < kVstVersion) findings.Add("VST version " + std::to_string(version));
  const VstIntPtr category = plugin.Dispatch(effGetPlugCategory);
  if (category < 0 || category > kLastCategory) {
    findings.Add("category " + std::to_string(category));
  }
  // The 64-byte buffer can be too short when the version number is long. snprintf then cuts the
  // detail rather than overrunning it.
  char detail[64];
  std::snprintf(detail, sizeof detail, "flags 0x%x, unique ID 0x%08x, VST version %ld",
                static_cast<unsigned>(effect.flags), static_cast<unsigned>(effect.uniqueID),
                static_cast<long>(version));
  validation.report.Expect("the descriptor is consistent", findings, detail);
}

void CheckNameTexts(Validation& validation, Plugin& plugin) {
  struct NameText {
    VstInt32 opcode;
    const char* what;
    std::size_t limit;
  };
  // The check's name spells out these limits as numbers, so that text must change along with the
  // constants.
  constexpr NameText kTexts[] = {
      {effGetEffectName, "effect name", kVstMaxEffectNameLen},
      {effGetVendorString, "vendor", kVstMaxVendorStrLen},
      {effGetProductString, "product", kVstMaxProductStrLen},
      {effGetProgramName, "program name", kVstMaxProgNameLen},
  };
  Findings findings;
  for (const NameText& entry : kTexts) {
    // A text with nothing wrong gives an empty problem string, and only non-empty ones are added.
    const std::string problem = QueryText(plugin, entry.opcode).Problem(entry.what, entry.limit);
    if (!problem.empty()) findings.Add(problem);
  }
  // Every program's name is fetched by index, without switching programs. With 4 programs there
  // are 4 extra queries.
  for (VstInt32 program = 0; program < plugin.effect().numPrograms; ++program) {
    const std::string problem = QueryText(plugin, effGetProgramNameIndexed, program)
                                    .Problem("program " + std::to_string(program) + "'s name",
                                             kVstMaxProgNameLen);
    if (!problem.empty()) findings.Add(problem);
  }
  validation.report.Expect(
      "effect (32), vendor (64), product (64) and program (24) names fit their limits", findings);
}

void CheckParameterTexts(Validation& validation, Plugin& plugin) {
  struct ParameterText {
    VstInt32 opcode;
    const char* what;
  };
  constexpr ParameterText kTexts[] = {
      {effGetParamName, "name"}, {effGetParamLabel, "label"}, {effGetParamDisplay, "display"}};
  Findings findings;
  // Each parameter gets three queries, so 100 parameters cost 300 calls.
  for (VstInt32 index = 0; index < plugin.effect().numParams; ++index) {
    for (const ParameterText& entry : kTexts) {
      const GuardedText text = QueryText(plugin, entry.opcode, index);
      const std::string what = "parameter " + std::to_string(index) + "'s " + entry.what;
      std::string problem = text.Problem(what, kVstMaxParamStrLen);
      // Size problems take precedence, so each text adds at most one finding. Only a name must be
      // non-empty; an empty label or display is accepted.
      if (problem.empty() && entry.opcode == effGetParamName && text.text.empty()) {
        problem = what + " is empty";
      }
      if (!problem.empty()) findings.Add(problem);
    }
  }
  validation.report.Expect(
      "parameter names, labels and displays fit 8 characters and a terminator", findings,
      std::to_string(plugin.effect().numParams) + " parameters");
}

// A pin's properties must stay inside the structure, and its labels inside
// their fields.
void CheckPinProperties(Validation& validation, Plugin& plugin) {
  Findings findings;
  // Inputs are checked first, then outputs. Each side uses its own count from the descriptor.
  for (const bool input : {true, false}) {
    const VstInt32 count = input ? plugin.effect().numInputs : plugin.effect().numOutputs;
    for (VstInt32 pin = 0; pin < count; ++pin) {
      const GuardedText label = QueryText(plugin, input ? effGetInputProperties
                                                        : effGetOutputProperties, pin);
      const std::string what = std::string(input ? "input " : "output ") + std::to_string(pin);
      // An overrun of the whole structure is reported on its own. The label is examined only when
      // the write stayed inside the 128 bytes.
      if (label.written > kPinPropertiesSize) {
        findings.Add(what + "'s properties write " + std::to_string(label.written) + " bytes");
      } else if (label.text.size() >= kPinLabelSize) {
        findings.Add(what + "'s label is not terminated inside its field");
      }
    }
  }
  validation.report.Expect("input and output properties stay inside their structure", findings);
}

void CheckCanDo(Validation& validation, Plugin& plugin) {
  Findings findings;
  std::string supported;
  for (const char* text : kCanDoTexts) {
    const VstIntPtr answer = plugin.CanDo(text);
    // Only -1, 0 and 1 are accepted. Anything else, for example 2, becomes a finding naming the
    // text.
    if (answer < -1 || answer > 1) {
      findings.Add(std::string("\"") + text + "\" answers " + std::to_string(answer));
    }
    // Only texts answering 1 are listed in the detail. For example, "can do bypass, 2in2out".
    if (answer == 1) supported += (supported.empty() ? "" : ", ") + std::string(text);
  }
  validation.report.Expect("canDo answers -1, 0 or 1", findings,
                           supported.empty() ? "can do none of the common ones"
                                             : "can do " + supported);
}

}  // namespace

// One instance serves all five checks, so each later check sees whatever state the earlier queries
// left.
void RunDescriptionChecks(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  CheckDescriptor(validation, plugin);
  CheckNameTexts(validation, plugin);
  CheckParameterTexts(validation, plugin);
  CheckPinProperties(validation, plugin);
  CheckCanDo(validation, plugin);
}

}  // namespace host::validator
