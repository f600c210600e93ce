// SPDX-License-Identifier: GPL-3.0-or-later
// The test host's headless session: what a DAW does with a plug-in from
// loading it to closing it, without opening its editor. Requirements every
// host relies on are checked; the answers and the processed audio go into
// the report, which is compared between the Windows and the Linux build.
#pragma once

#include "checks.h"
#include "plugin_library.h"
#include "report.h"

void RunHeadlessSession(const PluginLibrary& library, Report& report, Checks& checks);
