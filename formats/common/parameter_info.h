// SPDX-License-Identifier: GPL-3.0-or-later
// One parameter as a format adapter describes it: what the VST 2.4 host
// sees (name, unit label, 0..1 value) and what VST 2.4 cannot carry but
// other formats declare: the range in the effect's own units, the step the
// effect rounds to, the default and the option names.
#pragma once

#include <string>
#include <vector>

namespace formats {

struct ParameterInfo {
  std::string name;
  std::string label;  // unit text shown beside the value; may be empty
  double minimum = 0.0;
  double maximum = 1.0;
  double step = 0.0;  // the effect rounds every host value to a multiple of it
  double defaultValue = 0.0;  // in the effect's units
  float defaultNormalised = 0.0f;
  std::vector<std::string> items;  // option names of a list parameter, in order

  bool isList() const { return !items.empty(); }
  // Steps across the whole range: 100 for 0..10 by 0.1, 2 for a list of three.
  int stepCount() const;

  // The host's 0..1 value in the effect's units and back, as the effect
  // maps them (before it rounds to the step); ToNormalised rounds to the
  // float VST 2.4 carries. With whole-number ends, as ZEFT's are, the
  // product in ToPlain is exact in double, so ToNormalised(ToPlain(v)) == v.
  double ToPlain(float normalised) const;
  float ToNormalised(double plain) const;
};

}  // namespace formats
