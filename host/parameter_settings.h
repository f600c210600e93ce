// SPDX-License-Identifier: GPL-3.0-or-later
// `NAME=VALUE` settings: a parameter named by its name or index, its value
// either as the plug-in displays it (Peak=6.5, Mode=Fat 2) or normalised
// with a trailing n (Peak=0.65n).
#pragma once

#include <string>
#include <vector>

#include "host/plugin_host.h"

namespace host {

struct ParameterSetting {
  std::string parameter;  // name or index, as typed
  std::string value;      // as typed
};

// Splits NAME=VALUE at the first '='; throws HostError when either is empty.
ParameterSetting ParseSetting(const std::string& text);

// What a setting became on the plug-in.
struct AppliedSetting {
  VstInt32 index;
  std::string name;
  float normalised;
  std::string display;  // the plug-in's text for the value set
};

// The parameter a name or index refers to: an exact name first, then a
// name matched regardless of case, then an index. Throws HostError.
VstInt32 FindParameter(Plugin& plugin, const std::string& parameter);

// Finds the normalised value for the setting and sets it. A displayed value
// is found by asking the plug-in for its texts over the 0..1 range: a text
// it shows (exactly, or regardless of case) or, for a number, the value
// whose display is the number within half a unit of its last digit. The
// value set is the middle of the range that shows that text. Throws
// HostError for an unknown parameter, a value out of range or one the
// plug-in never shows.
AppliedSetting ApplySetting(Plugin& plugin, const ParameterSetting& setting);

// Parses and applies each NAME=VALUE in order.
std::vector<AppliedSetting> ApplySettings(Plugin& plugin, const std::vector<std::string>& texts);

}  // namespace host
