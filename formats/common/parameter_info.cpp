// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/common/parameter_info.h"

#include <cmath>

namespace formats {

int ParameterInfo::stepCount() const {
  if (isList()) return static_cast<int>(items.size()) - 1;
  // A zero or negative step means the parameter has no fixed step, so it reports no steps at all.
  if (step <= 0.0) return 0;
  // lround takes the nearest whole number, so a quotient that lands just under a whole number,
  // such as 0..10 by 0.1 giving 99.99…, still counts 100.
  return static_cast<int>(std::lround((maximum - minimum) / step));
}

double ParameterInfo::ToPlain(float normalised) const {
  return minimum + static_cast<double>(normalised) * (maximum - minimum);
}

float ParameterInfo::ToNormalised(double plain) const {
  return static_cast<float>((plain - minimum) / (maximum - minimum));
}

}  // namespace formats
