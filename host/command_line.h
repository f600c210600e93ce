// SPDX-License-Identifier: GPL-3.0-or-later
// Small helpers for reading a command's arguments. Every problem is a
// HostError that names the option or value at fault.
#pragma once

#include <cstddef>
#include <string>

#include "host/command.h"

namespace host {

// Options and operands in any order; a lone "--" ends the options, so
// that an operand may begin with "-".
class ArgumentReader {
 public:
  explicit ArgumentReader(const Arguments& arguments) : arguments_(arguments) {}

  bool Done();
  // Whether the next argument is an option; false when Done().
  bool NextIsOption();
  const std::string& Peek() { return Done() ? kNothing : arguments_[next_]; }
  std::string Take();
  // Whether the argument last taken is an operand: it came after "--", or
  // does not begin with "-" ("-" alone, standard input or output, is one).
  bool TookOperand() const { return operand_; }
  // The value after the option just taken, whatever it looks like.
  std::string TakeValue(const std::string& option);

 private:
  void SkipEndOfOptions();
  static bool LooksLikeOption(const std::string& argument);
  static inline const std::string kNothing;

  const Arguments& arguments_;
  std::size_t next_ = 0;
  bool optionsEnded_ = false;
  bool operand_ = false;
};

long ParseInteger(const std::string& text, const std::string& what, long minimum, long maximum);
double ParseNumber(const std::string& text, const std::string& what, double minimum,
                   double maximum);

}  // namespace host
