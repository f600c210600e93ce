// SPDX-License-Identifier: GPL-3.0-or-later
// What the session group's files share: the checks that need a host's
// threads, each in a file of its own (parameters set on the UI and the
// audio thread at once, automation played to an open editor), and the
// values the checks set.
#pragma once

#include "host/validator/validation.h"

namespace host::validator {

// Two values far apart, so that a setting left at one while the controls
// say the other is many dB off (0.2 and 0.8 of a gain's range are), and
// off the steps most parameters have, as automation curves are.
constexpr float kLowValue = 0.2043f;
constexpr float kHighValue = 0.7957f;

void CheckParametersFromTwoThreads(Validation& validation);
void CheckAutomationWithEditorOpen(Validation& validation);

}  // namespace host::validator
