// SPDX-License-Identifier: GPL-3.0-or-later
// The controller's parameters: the five of the VST 2.4 build, with its
// names, display texts and defaults, and the steps the effect rounds to
// (Mode as a list of its three options). Parameter IDs are the VST 2.4
// indexes, so automation moves between formats too.
#include <algorithm>

#include "formats/vst3/utf16.h"
#include "formats/vst3/vst3_effect.h"
#include "plugin/guarded.h"

namespace formats {

using namespace vst3;

bool Vst3Effect::knownParameter(ParamID id) const {
  return instance_ != nullptr && id < static_cast<ParamID>(instance_->parameterCount());
}

int32 Vst3Effect::getParameterCount() {
  return instance_ != nullptr ? instance_->parameterCount() : 0;
}

tresult Vst3Effect::getParameterInfo(int32 paramIndex, vst3::ParameterInfo& info) {
  if (paramIndex < 0 || !knownParameter(static_cast<ParamID>(paramIndex))) return kInvalidArgument;
  const formats::ParameterInfo& parameter =
      instance_->parameters()[static_cast<std::size_t>(paramIndex)];
  info = vst3::ParameterInfo{};
  info.id = static_cast<ParamID>(paramIndex);
  CopyUtf16(parameter.name, info.title);
  CopyUtf16(parameter.name, info.shortTitle);
  CopyUtf16(parameter.label, info.units);
  info.stepCount = parameter.stepCount();
  info.defaultNormalizedValue = parameter.defaultNormalised;
  info.unitId = kRootUnitId;
  info.flags = vst3::ParameterInfo::kCanAutomate;
  if (parameter.isList()) info.flags |= vst3::ParameterInfo::kIsList;
  return kResultOk;
}

tresult Vst3Effect::getParamStringByValue(ParamID id, ParamValue valueNormalized,
                                          String128 string) {
  if (!knownParameter(id) || string == nullptr) return kInvalidArgument;
  return Guarded(kOutOfMemory, [&] {
    const std::string text =
        instance_->displayForValue(static_cast<int>(id), static_cast<float>(valueNormalized));
    CopyUtf16(text, string, 128);
    return kResultOk;
  });
}

tresult Vst3Effect::getParamValueByString(ParamID id, char16* string,
                                          ParamValue& valueNormalized) {
  if (!knownParameter(id) || string == nullptr) return kInvalidArgument;
  return Guarded(kOutOfMemory, [&] {
    const auto value = instance_->valueForDisplay(static_cast<int>(id), Utf8Of(string, 128));
    if (!value) return kResultFalse;
    valueNormalized = *value;
    return kResultOk;
  });
}

// Plain values are the effect's own units: 0 to 10 for the knobs, the
// option's number (0 to 2) for Mode.
ParamValue Vst3Effect::normalizedParamToPlain(ParamID id, ParamValue valueNormalized) {
  if (!knownParameter(id)) return valueNormalized;
  const formats::ParameterInfo& p = instance_->parameters()[id];
  return p.minimum + valueNormalized * (p.maximum - p.minimum);
}

ParamValue Vst3Effect::plainParamToNormalized(ParamID id, ParamValue plainValue) {
  if (!knownParameter(id)) return plainValue;
  const formats::ParameterInfo& p = instance_->parameters()[id];
  return std::clamp((plainValue - p.minimum) / (p.maximum - p.minimum), 0.0, 1.0);
}

ParamValue Vst3Effect::getParamNormalized(ParamID id) {
  return knownParameter(id) ? instance_->parameter(static_cast<int>(id)) : 0.0;
}

// The controller is the processor too, so a value set here is the state's
// at once, as VST 2.4's setParameter is; hosts rely on it: they set the
// controller before they save the component's state. Hosts call it on their
// UI thread while blocks run, so the sound takes it at the next block,
// through the same path as the block's own points. The host brings the
// same value with its next block too, where it changes nothing more.
tresult Vst3Effect::setParamNormalized(ParamID id, ParamValue value) {
  if (!knownParameter(id)) return kInvalidArgument;
  instance_->setParameter(static_cast<int>(id), static_cast<float>(value));
  return kResultOk;
}

}  // namespace formats
