// SPDX-License-Identifier: GPL-3.0-or-later
// A view for window tests: fills a square with a colour and keeps every
// mouse and wheel event it receives.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/view.h"

struct MouseEvent {
  char kind;  // 'd'own, 'u'p, 'm'ove, 'w'heel
  CPoint where;
  std::int32_t buttons;
  double distance = 0;  // notches of a wheel event
};

class RecordingView : public CView {
 public:
  RecordingView(const CRect& size, std::vector<MouseEvent>& log) : CView(size), log_(log) {}

  CColor colour{255, 0, 0, 255};
  bool usesWheel = true;  // what onWheel answers

  void draw(CDrawContext* context) override {
    context->setFillColor(colour);
    context->drawRect({10, 10, 50, 50}, kDrawFilled);
  }
  CMouseEventResult onMouseDown(const CPoint& p, std::int32_t b) override { return record('d', p, b); }
  CMouseEventResult onMouseUp(const CPoint& p, std::int32_t b) override { return record('u', p, b); }
  CMouseEventResult onMouseMoved(const CPoint& p, std::int32_t b) override { return record('m', p, b); }
  bool onWheel(const CPoint& p, double distance, std::int32_t b) override {
    log_.push_back({'w', p, b, distance});
    return usesWheel;
  }

 private:
  CMouseEventResult record(char kind, const CPoint& p, std::int32_t buttons) {
    log_.push_back({kind, p, buttons});
    return kMouseEventHandled;
  }

  std::vector<MouseEvent>& log_;
};
