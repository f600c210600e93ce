// Drawing state of the runtime: the pen, the images by number, and the
// redraw rate the idle timer paces the editor with.
#pragma once

#include <cstdint>
#include <map>

#include "gui/quon_fonts.h"
#include "runtime/shared_double.h"

class VeSTBitmap;

struct TImageRecord {
  VeSTBitmap* ImageHandle = nullptr;
  double ImageWidth = 0.0;
  double ImageHeight = 0.0;
};

class CQuonGraphics : public CQuonFonts {
 public:
  std::map<std::int32_t, TImageRecord> ImageTable;
  double PenX = 0.0;
  double PenY = 0.0;
  // Set at initialization, raised by the mouse and read by the idle timer,
  // which may run on different threads.
  SharedDouble FrameRate;

 protected:
  CQuonGraphics() = default;
  ~CQuonGraphics() = default;
};
