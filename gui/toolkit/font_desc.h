// SPDX-License-Identifier: GPL-3.0-or-later
// A font as the drawing code names it: family name, whole-number size in
// pixels per em and style bits. Reference-counted.
#pragma once

#include <cstdint>
#include <string>

#include "gui/toolkit/reference_counter.h"

class CFontFace;

enum CFontStyle : std::int32_t {
  kNormalFace = 0,
  kBoldFace = 1,
  kItalicFace = 2,
  kUnderlineFace = 4,
};

class CFontDesc : public CReferenceCounter {
 public:
  CFontDesc(std::string name, std::int32_t size, std::int32_t style);

  const std::string& getName() const noexcept { return name_; }
  std::int32_t getSize() const noexcept { return size_; }
  std::int32_t getStyle() const noexcept { return style_; }
  // The built-in face the name stands for. Only the regular faces are built
  // in, so the style bits are kept but do not change the letters.
  const CFontFace& face() const noexcept { return *face_; }

 private:
  std::string name_;
  std::int32_t size_;
  std::int32_t style_;
  const CFontFace* face_;
};
