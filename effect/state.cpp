// SPDX-License-Identifier: GPL-3.0-or-later
// The effect's state is its slider values: 1 to 64, through file 0, which
// the runtime has opened for writing (save) or reading (restore).
#include "effect/quon_effect.h"

void TQuonEffect::DoSerialize() {
  for (double i = 1; i <= 64; i = i + 1) FileVar(0, SliderAt(i));
}
