// SPDX-License-Identifier: GPL-3.0-or-later
// Makes one ZEFT plug-in instance for a host: what the entry points return.
#pragma once

#include "plugin/vst/aeffect.h"

AEffect* CreateZeftPlugin(audioMasterCallback audioMaster) noexcept;
