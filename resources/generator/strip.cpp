// SPDX-License-Identifier: GPL-3.0-or-later
#include "strip.h"

namespace art {

Canvas Strip(int frames, const std::function<Canvas(int)>& frame) {
  // Frame 0 sets the width, height and scale of every frame. Frame k is placed at row k × height,
  // so all frames must match it.
  const Canvas first = frame(0);
  Canvas strip(Grid(first.Width(), first.Height() * frames, first.Scale()));
  strip.Draw(first, 0, 0);
  for (int k = 1; k < frames; ++k) strip.Draw(frame(k), 0, k * first.Height());
  return strip;
}

}  // namespace art
