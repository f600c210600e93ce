// SPDX-License-Identifier: GPL-3.0-or-later
// Text of the artwork: TrueType glyphs rendered with anti-aliasing into
// masks, laid out on one line with optional letter spacing.
#pragma once

#include <stb_truetype.h>

#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"
#include "shape.h"

namespace art {

struct TextStyle {
  float size = 10;     // em size in view units
  float tracking = 0;  // extra space after each letter, in view units
};

// Where the ink of a line falls, relative to its baseline origin, in view
// units: the same at every scale, so lettering keeps its place.
struct InkBox {
  float left = 0, top = 0, right = 0, bottom = 0;
};

class Font {
 public:
  // Exits the program with a message when the file cannot be read.
  explicit Font(const std::string& path);
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  InkBox Ink(std::string_view text, TextStyle style) const;
  // The line with its baseline starting at origin, into a mask of grid.
  Mask Render(const Grid& grid, std::string_view text, TextStyle style, Point origin) const;
  // The same, placed so that the middle of its ink falls on centre.
  Mask Centred(const Grid& grid, std::string_view text, TextStyle style, Point centre) const;

 private:
  template <typename Visit>
  void Layout(std::string_view text, TextStyle style, Point origin, Visit visit) const;

  std::vector<unsigned char> data_;
  stbtt_fontinfo info_{};
};

}  // namespace art

namespace art {

// The two faces the artwork is lettered in, from one font folder.
struct Typefaces {
  explicit Typefaces(const std::string& folder)
      : regular(folder + "/LiberationSans-Regular.ttf"),
        bold(folder + "/LiberationSans-Bold.ttf") {}
  Font regular;
  Font bold;
};

}  // namespace art
