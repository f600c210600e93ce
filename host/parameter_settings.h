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
  std::string note;     // why the value set is not quite the one asked for, or empty
};

// The parameter a name or index refers to: an exact name first, then a
// name matched regardless of case, then an index. Throws HostError.
VstInt32 FindParameter(Plugin& plugin, const std::string& parameter);

// Finds the normalised value for the setting and sets it. A displayed value
// is found by asking the plug-in for its texts over the 0..1 range: a text
// it shows (exactly, or regardless of case) or, for a number, the value
// whose display is the number within half a unit of its last digit; a
// number between two steps the plug-in shows takes the nearer step, with a
// note saying so. The value set is the middle of the range that shows that
// text. Throws HostError for an unknown parameter, a value out of range or
// a text the plug-in never shows.
AppliedSetting ApplySetting(Plugin& plugin, const ParameterSetting& setting);

// What a parameter shows: its texts at 0, at 1 and at its current value,
// its unit label, and how many different texts it shows over 0..1 (as
// seen at 1001 evenly spaced values). The value is left as it was.
struct ParameterDescription {
  std::string name;
  std::string label;
  std::string atZero;
  std::string atOne;
  std::string atCurrent;
  int steps = 0;
  bool continuous = false;  // a different text at every value looked at
};

ParameterDescription DescribeParameter(Plugin& plugin, VstInt32 index);

// Parses and applies each NAME=VALUE in order.
std::vector<AppliedSetting> ApplySettings(Plugin& plugin, const std::vector<std::string>& texts);

}  // namespace host
