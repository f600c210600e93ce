// SPDX-License-Identifier: GPL-3.0-or-later
#include "strip.h"

namespace art {

Canvas Strip(int width, int height, int frames, const std::function<Canvas(int)>& frame) {
  Canvas strip(width, height * frames);
  for (int k = 0; k < frames; ++k) strip.Draw(frame(k), 0, k * height);
  return strip;
}

}  // namespace art
