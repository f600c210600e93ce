// SPDX-License-Identifier: GPL-3.0-or-later
// A view for window tests: fills a square with a colour and keeps every
// mouse event it receives.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/view.h"

struct MouseEvent {
  char kind;  // 'd'own, 'u'p, 'm'ove
  CPoint where;
  std::int32_t buttons;
};

class RecordingView : public CView {
 public:
  RecordingView(const CRect& size, std::vector<MouseEvent>& log) : CView(size), log_(log) {}

  CColor colour{255, 0, 0, 255};

  void draw(CDrawContext* context) override {
    context->setFillColor(colour);
    context->drawRect({10, 10, 50, 50}, kDrawFilled);
  }
  CMouseEventResult onMouseDown(const CPoint& p, std::int32_t b) override { return record('d', p, b); }
  CMouseEventResult onMouseUp(const CPoint& p, std::int32_t b) override { return record('u', p, b); }
  CMouseEventResult onMouseMoved(const CPoint& p, std::int32_t b) override { return record('m', p, b); }

 private:
  CMouseEventResult record(char kind, const CPoint& p, std::int32_t buttons) {
    log_.push_back({kind, p, buttons});
    return kMouseEventHandled;
  }

  std::vector<MouseEvent>& log_;
};
