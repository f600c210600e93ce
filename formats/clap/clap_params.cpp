// SPDX-License-Identifier: GPL-3.0-or-later
// The parameters: the five of the VST 2.4 build, with its names and display
// texts, in the effect's own units (0 to 10 for the knobs, the option's
// number for Mode). Parameter ids are the VST 2.4 indexes, so automation
// moves between formats. CLAP's steps are whole numbers, so only Mode is
// stepped (and a list); the knobs' 0.1 steps are the effect's rounding.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "formats/clap/clap_events.h"
#include "formats/clap/clap_extensions.h"
#include "formats/clap/clap_plugin.h"
#include "plugin/guarded.h"

namespace formats {
namespace {

// The parameter an id names, or null.
const ParameterInfo* Parameter(const clap::Plugin* plugin, clap::Id id) {
  const ClapPlugin* self = ClapPlugin::Of(plugin);
  if (self == nullptr || self->instance() == nullptr ||
      id >= static_cast<clap::Id>(self->instance()->parameterCount())) {
    return nullptr;
  }
  return &self->instance()->parameters()[id];
}

ZeftInstance& InstanceOf(const clap::Plugin* plugin) {
  return *ClapPlugin::Of(plugin)->instance();
}

bool WholeSteps(const ParameterInfo& info) {
  return info.isList() || (info.step >= 1.0 && std::floor(info.step) == info.step);
}

// Copies as much of text as the field holds, and a terminating zero.
void Put(const std::string& text, char* field, std::size_t capacity) {
  const std::size_t length = std::min(text.size(), capacity - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

std::uint32_t Count(const clap::Plugin* plugin) noexcept {
  const ClapPlugin* self = ClapPlugin::Of(plugin);
  return self == nullptr || self->instance() == nullptr
             ? 0
             : static_cast<std::uint32_t>(self->instance()->parameterCount());
}

bool GetInfo(const clap::Plugin* plugin, std::uint32_t index, clap::ParamInfo* info) noexcept {
  const ParameterInfo* parameter = Parameter(plugin, index);
  if (parameter == nullptr || info == nullptr) return false;
  *info = clap::ParamInfo{};
  info->id = index;
  info->flags = clap::kParamIsAutomatable;
  if (WholeSteps(*parameter)) info->flags |= clap::kParamIsStepped;
  if (parameter->isList()) info->flags |= clap::kParamIsEnum;
  Put(parameter->name, info->name, sizeof info->name);
  info->minValue = parameter->minimum;
  info->maxValue = parameter->maximum;
  info->defaultValue = parameter->defaultValue;
  return true;
}

bool GetValue(const clap::Plugin* plugin, clap::Id id, double* value) noexcept {
  const ParameterInfo* parameter = Parameter(plugin, id);
  if (parameter == nullptr || value == nullptr) return false;
  // In float precision, as VST 2.4 carries the value: a host that set 8
  // reads 8, not the 8.0000001 that the float 0.8 gives in double.
  *value = static_cast<float>(parameter->ToPlain(InstanceOf(plugin).parameter(static_cast<int>(id))));
  return true;
}

bool ValueToText(const clap::Plugin* plugin, clap::Id id, double value, char* buffer,
                 std::uint32_t capacity) noexcept {
  const ParameterInfo* parameter = Parameter(plugin, id);
  if (parameter == nullptr || buffer == nullptr || capacity == 0 || !std::isfinite(value)) {
    return false;
  }
  return Guarded(false, [&] {
    const double plain = std::clamp(value, parameter->minimum, parameter->maximum);
    const std::string text =
        InstanceOf(plugin).displayForValue(static_cast<int>(id), parameter->ToNormalised(plain));
    if (text.empty()) return false;
    Put(text, buffer, capacity);
    return true;
  });
}

bool TextToValue(const clap::Plugin* plugin, clap::Id id, const char* text,
                 double* value) noexcept {
  const ParameterInfo* parameter = Parameter(plugin, id);
  if (parameter == nullptr || text == nullptr || value == nullptr) return false;
  return Guarded(false, [&] {
    const auto normalised = InstanceOf(plugin).valueForDisplay(static_cast<int>(id), text);
    if (!normalised) return false;
    *value = parameter->ToPlain(*normalised);
    return true;
  });
}

// The values are stored at once, so the next saved state holds them and
// the next block sounds them; the panel's gestures go out.
void Flush(const clap::Plugin* plugin, const clap::InputEvents* in,
           const clap::OutputEvents* out) noexcept {
  ClapPlugin* self = ClapPlugin::Of(plugin);
  if (self == nullptr || self->instance() == nullptr) return;
  self->tellGestures(out);
  ApplyEvents(*self->instance(), in);
}

constexpr clap::PluginParams kParams{&Count, &GetInfo, &GetValue, &ValueToText, &TextToValue,
                                     &Flush};

}  // namespace

const clap::PluginParams& ClapParams() { return kParams; }

}  // namespace formats
