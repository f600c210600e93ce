// SPDX-License-Identifier: GPL-3.0-or-later
// The fonts the effect's drawing section has selected, by slot, and the line
// height that text drawing uses.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "runtime/quon_files.h"

struct TFontRecord {
  std::string FontName;
  double FontSize = 0.0;
  std::int32_t FontFlags = 0;
};

class CQuonFonts : public CQuonFiles {
 public:
  std::map<std::int32_t, TFontRecord> FontSlots;
  double TextHeight = 0.0;

  // Keeps name and size in the slot, sets TextHeight to size / 0.85 and
  // selects the font on the host at the whole part of size; "verdana" when
  // the host refuses the name.
  void SelectFont(std::int32_t slot, const std::string& name, double size);

 protected:
  CQuonFonts() = default;
  ~CQuonFonts() = default;
};
