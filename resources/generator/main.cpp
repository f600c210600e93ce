// Draws the six images of the editor into a folder:
//   zeft_artgen <output folder> <font folder>
// The output depends on nothing else, so the committed images can be
// checked against a fresh run byte for byte.
#include <cstdio>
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
  struct Image {
    const char* name;
    art::Canvas canvas;
    art::Channels channels;
  };
  const Image images[] = {
      {"bg.png", art::DrawPanel(type), art::Channels::kRgb},
      {"bigpot.png", art::BigKnobStrip(), art::Channels::kGreyAlpha},
      {"prepot.png", art::TrimKnobStrip(), art::Channels::kGreyAlpha},
      {"needles.png", art::NeedleStrip(), art::Channels::kRgba},
      {"opt.png", art::DrawOptionsPage(type), art::Channels::kRgba},
      {"optbut.png", art::DrawOptionsButton(), art::Channels::kRgba},
  };
  for (const Image& image : images) {
    const std::string path = out + "/" + image.name;
    if (!art::WritePng(path, image.canvas, image.channels)) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
