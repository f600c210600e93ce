// SPDX-License-Identifier: GPL-3.0-or-later
// Runs groups of checks, each in a child process of its own: a plug-in that
// crashes, hangs or trips a sanitizer fails that group and the run goes on,
// and every group starts from a fresh process.
#pragma once

#include <span>

#include "host/validator/validation.h"

namespace host::validator {

struct RunTotals {
  int passed = 0;
  int failed = 0;
  int skipped = 0;
};

// A group taking longer than `timeoutSeconds` fails as hung. When the first
// group fails (the plug-in does not even load), the others are not run.
RunTotals RunGroups(const ValidationOptions& options, std::span<const CheckGroup> groups,
                    unsigned timeoutSeconds);

}  // namespace host::validator
