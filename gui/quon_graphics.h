// SPDX-License-Identifier: GPL-3.0-or-later
// Drawing state of the runtime: the pen, the images by number, and the
// redraw rate the idle timer paces the editor with; and the operations the
// drawing section draws text and images with.
#pragma once

#include <cstdint>
#include <map>
#include <string>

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

  // A colour component 0..1 as the byte the drawing services take.
  static std::int32_t ColorByte(double c) noexcept;

  // Draws text at the pen in the host's current font and colour, one line
  // per line feed, each TextHeight below the last; the pen ends after the
  // last line.
  void DrawText(const std::string& text);

  // The record of image n, loaded on first use: from resource n, else from
  // the file named by numbered string n beside the library (a failure is
  // logged once and never retried; a load that ran out of memory is tried
  // again). A number without a numbered string is never loaded.
  TImageRecord& GetImage(double n);
  // The whole image n with its top-left corner at the pen.
  void Blit(double n);
  // The part of image n described by eight cells of script memory from
  // index list: source x, y, width, height, destination x, y (the last two
  // cells, destination width and height, are not read).
  void BlitList(double n, double list);

 protected:
  CQuonGraphics() = default;
  ~CQuonGraphics();

 private:
  void LoadImage(std::int32_t n, TImageRecord& record);
  // Red with "ERROR" in yellow, where an image could not be drawn.
  void ErrorBox(double x1, double y1, double x2, double y2);
};
