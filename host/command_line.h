// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for reading a command's arguments. Every problem is a
// HostError that names the option or value at fault.
#pragma once

#include <cstddef>
#include <string>

#include "host/command.h"

namespace host {

class ArgumentReader {
 public:
  explicit ArgumentReader(const Arguments& arguments) : arguments_(arguments) {}

  bool Done() const { return next_ >= arguments_.size(); }
  const std::string& Peek() const { return arguments_[next_]; }
  std::string Take() { return arguments_[next_++]; }
  // The value after the option just taken.
  std::string TakeValue(const std::string& option);

 private:
  const Arguments& arguments_;
  std::size_t next_ = 0;
};

bool IsOption(const std::string& argument);

long ParseInteger(const std::string& text, const std::string& what, long minimum, long maximum);
double ParseNumber(const std::string& text, const std::string& what, double minimum,
                   double maximum);

}  // namespace host
