// SPDX-License-Identifier: GPL-3.0-or-later
// Every group of checks, in the order they run; the first one only loads
// the plug-in, and the run stops when it fails.
#pragma once

#include <span>

#include "host/validator/validation.h"

namespace host::validator {

void RunLoadChecks(Validation& validation);
void RunLifecycleChecks(Validation& validation);
void RunDescriptionChecks(Validation& validation);
void RunDispatcherChecks(Validation& validation);
void RunProcessingChecks(Validation& validation);
void RunSignalChecks(Validation& validation);
void RunParameterChecks(Validation& validation);
void RunStateChecks(Validation& validation);
void RunEditorChecks(Validation& validation);
void RunThreadChecks(Validation& validation);
void RunRealtimeChecks(Validation& validation);
void RunMemoryChecks(Validation& validation);
void RunTimingChecks(Validation& validation);
void RunSessionChecks(Validation& validation);

std::span<const CheckGroup> AllGroups();

}  // namespace host::validator
