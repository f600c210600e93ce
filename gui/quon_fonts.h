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

 protected:
  CQuonFonts() = default;
  ~CQuonFonts() = default;
};
