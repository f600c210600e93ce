// SPDX-License-Identifier: GPL-3.0-or-later
// A deterministic stereo signal made with arithmetic alone (no library
// function whose last bit may differ between systems), so both builds are
// fed exactly the same samples: decaying triangle tones with noise, loud and
// soft passages, and silent gaps. Every value is exact in a float.
#pragma once

#include <vector>

struct StereoSignal {
  std::vector<double> left, right;
  int frames() const { return static_cast<int>(left.size()); }
};

StereoSignal MakeTestSignal(int frames);
