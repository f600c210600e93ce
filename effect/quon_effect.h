// ZEFT, the two-channel leveling compressor, written on the runtime.
#pragma once

#include "runtime/quon.h"

class TQuonEffect : public TQuon {
 public:
  TQuonEffect();
};
