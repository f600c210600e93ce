// SPDX-License-Identifier: GPL-3.0-or-later
// "clap.thread-check": the host says which of its threads is calling.
#pragma once

#include "formats/clap/interface/plugin.h"

namespace clap {

inline constexpr char kExtThreadCheck[] = "clap.thread-check";

struct HostThreadCheck {
  bool(CLAP_ABI* isMainThread)(const Host* host);
  bool(CLAP_ABI* isAudioThread)(const Host* host);
};
static_assert(sizeof(HostThreadCheck) == 16);

}  // namespace clap
