// SPDX-License-Identifier: GPL-3.0-or-later
// The guard every function a host can reach runs its body in: whatever the
// body throws (an allocation that failed, mostly) ends here, and the host
// gets the neutral answer. A noexcept function alone would instead end the
// host's process. What the body left half done must leave the plug-in
// usable; the code below the guard sees to that.
#pragma once

#include <type_traits>

template <typename Body>
  requires std::is_void_v<std::invoke_result_t<Body>>
void Guarded(Body body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

template <typename Result, typename Body>
Result Guarded(Result neutral, Body body) noexcept {
  try {
    return body();
  } catch (...) {
    return neutral;
  }
}
