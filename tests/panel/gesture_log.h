// SPDX-License-Identifier: GPL-3.0-or-later
// What a format adapter hears of the hand's gestures on the panel
// (plugin/panel_edits.h), in order.
#pragma once

#include <vector>

#include "plugin/panel_edits.h"

struct PanelEdit {
  char kind;  // 'b'egin, 'p'erform (a value), 'e'nd
  int parameter;
  double value;
};

class GestureLog final : public PanelEditListener {
 public:
  void PanelEditBegan(int parameter) override { edits.push_back({'b', parameter, 0}); }
  void PanelEdited(int parameter, double value) override { edits.push_back({'p', parameter, value}); }
  void PanelEditEnded(int parameter) override { edits.push_back({'e', parameter, 0}); }

  int count(char kind) const {
    int n = 0;
    for (const PanelEdit& e : edits) n += e.kind == kind;
    return n;
  }

  std::vector<PanelEdit> edits;
};
