// SPDX-License-Identifier: GPL-3.0-or-later
// Draws the six images of the editor into a folder:
//   zeft_artgen <output folder> <font folder>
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

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s <output folder> <font folder>\n", argv[0]);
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
      {"bg.png", art::Channels::kRgb, [&] { return art::DrawPanel(type); }},
      {"bigpot.png", art::Channels::kGreyAlpha, art::BigKnobStrip},
      {"prepot.png", art::Channels::kGreyAlpha, art::TrimKnobStrip},
      {"needles.png", art::Channels::kRgba, art::NeedleStrip},
      {"opt.png", art::Channels::kRgba, [&] { return art::DrawOptionsPage(type); }},
      {"optbut.png", art::Channels::kRgba, art::DrawOptionsButton},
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
