// SPDX-License-Identifier: GPL-3.0-or-later
// A failure the user can act on: its text is one line without a trailing
// full stop, printed after "zeft-host: ", and the command exits with 1.
#pragma once

#include <stdexcept>

namespace host {

class HostError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace host
