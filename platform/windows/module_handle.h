// SPDX-License-Identifier: GPL-3.0-or-later
// The handle of the module this code lives in, recorded when the library is
// loaded. Null inside an executable, where the system reads null as the
// executable itself.
#pragma once

#include <windows.h>

namespace platform {

HMODULE ModuleHandle() noexcept;

}  // namespace platform
