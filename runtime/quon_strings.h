// SPDX-License-Identifier: GPL-3.0-or-later
// Texts named by number: the numbered strings the effect sets under chosen
// numbers, and the literal strings that hold its text literals (from 10000)
// and the results of text formatting. An unknown number names an empty text.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <string>

#include "runtime/quon_description.h"

class CQuonStrings : public CQuonDescription {
 public:
  std::map<std::int32_t, std::string> LiteralStrings;
  std::map<std::int32_t, std::string> NumberedStrings;

  void SetString(std::int32_t n, const std::string& text) { NumberedStrings[n] = text; }
  void SetLiteral(std::int32_t n, const std::string& text) { LiteralStrings[n] = text; }

  // The numbered string n if it exists, otherwise the literal n (made empty).
  const std::string& StringAt(std::int32_t n);
  // The literal n, made empty if absent.
  std::string& LiteralAt(std::int32_t n) { return LiteralStrings[n]; }

  // Formats the arguments with the literal pattern `format` into the literal
  // `dest` (both script numbers) and returns dest.
  double FormatString(double dest, double format, std::initializer_list<double> arguments);

  void ClearLiterals() noexcept { LiteralStrings.clear(); }

 protected:
  CQuonStrings() = default;
  ~CQuonStrings() = default;
};
