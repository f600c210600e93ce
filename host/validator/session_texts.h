// SPDX-License-Identifier: GPL-3.0-or-later
// How the session checks name parameters, values and level differences in
// what they report.
#pragma once

#include <cstdio>
#include <string>

#include "host/plugin_host.h"

namespace host::validator {

inline std::string ValueText(float value) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
  return text;
}

inline std::string DecibelText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f dB", value);
  return text;
}

// "Gain (1)": a parameter as its name and its index.
inline std::string ParameterText(Plugin& plugin, VstInt32 index) {
  return plugin.ParameterName(index) + " (" + std::to_string(index) + ")";
}

}  // namespace host::validator
