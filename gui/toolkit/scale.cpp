// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/scale.h"

#include <algorithm>

double UsableScale(double asked) noexcept {
  // Also catches NaN, for which every comparison is false.
  if (!(asked > 0.0)) return 0.0;
  return std::clamp(asked, kSmallestScale, kLargestScale);
}

double ArtworkScaleFor(double scale) noexcept {
  double best = kArtworkScales[0];
  for (const double artwork : kArtworkScales) {
    // With <= a tie goes to the later, larger scale: 1.25 picks 1.5.
    if (std::fabs(artwork - scale) <= std::fabs(best - scale)) best = artwork;
  }
  return best;
}
