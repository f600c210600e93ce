// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the six images of the editor into a folder, at 1x (the sizes the
// editor's code places things in) or at 1.5x or 2x for sharp screens:
//   zeft_artgen <output folder> <font folder> [1 | 1.5 | 2]
// The output depends on nothing else, so the committed images can be
// checked against a fresh run byte for byte.
#include <cstdio>
#include <functional>
#include <string>

#include "canvas.h"
#include "knobs.h"
#include "needle.h"
#include "options_page.h"
#include "panel.h"
#include "png_file.h"
#include "text.h"

namespace {

// The scales the editor has artwork for; 0 for any other text.
float ParseScale(const std::string& text) {
  for (const char* known : {"1", "1.5", "2"}) {
    if (text == known) return std::stof(text);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const float scale = argc == 4 ? ParseScale(argv[3]) : 1;
  if ((argc != 3 && argc != 4) || scale == 0) {
    std::fprintf(stderr, "usage: %s <output folder> <font folder> [1 | 1.5 | 2]\n", argv[0]);
    return 2;
  }
  const std::string out = argv[1];
  const art::Typefaces type(argv[2]);
  // Drawn and written one at a time: the float canvases of the strips are large.
  struct Image {
    const char* name;
    art::Channels channels;
    std::function<art::Canvas()> draw;
  };
  const Image images[] = {
      {"bg.png", art::Channels::kRgb, [&] { return art::DrawPanel(type, scale); }},
      {"bigpot.png", art::Channels::kGreyAlpha, [&] { return art::BigKnobStrip(scale); }},
      {"prepot.png", art::Channels::kGreyAlpha, [&] { return art::TrimKnobStrip(scale); }},
      {"needles.png", art::Channels::kRgba, [&] { return art::NeedleStrip(scale); }},
      {"opt.png", art::Channels::kRgba, [&] { return art::DrawOptionsPage(type, scale); }},
      {"optbut.png", art::Channels::kRgba, [&] { return art::DrawOptionsButton(scale); }},
  };
  for (const Image& image : images) {
    const std::string path = out + "/" + image.name;
    if (!art::WritePng(path, image.draw(), image.channels)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
