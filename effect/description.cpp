// SPDX-License-Identifier: GPL-3.0-or-later
#include "effect/quon_effect.h"

namespace {

// Packs four characters into one integer, the first in the highest byte; the array's fifth
// element, the terminating null, is ignored.
constexpr std::int32_t FourCharacters(const char (&id)[5]) {
  return (id[0] << 24) | (id[1] << 16) | (id[2] << 8) | id[3];
}

}  // namespace

TQuonEffect::TQuonEffect() {
  EffectName = "ZEFT";
  ProductString = "ZEFT";
  ProgramName = "ZEFT";
  VendorString = "Halvorn";
  VendorVersion = 1000;
  UniqueId = FourCharacters("ZEFT");
  ChannelCount = 2;

  DeclareSlider({1, 0.0, 0.0, 10.0, 0.1, "Peak", "", ""});
  DeclareSlider({2, 0.0, 0.0, 10.0, 0.1, "Gain", "", ""});
  DeclareSlider({3, 5.0, 0.0, 10.0, 0.1, "Comp/Lim", "", ""});
  DeclareSlider({4, 10.0, 0.0, 10.0, 0.1, "Emphasis", "", ""});
  // Mode runs from 0 to 2 in whole steps, and the three items below name those values in order.
  DeclareSlider({5, 1.0, 0.0, 2.0, 1.0, "Mode", "", ""});
  AddSliderItem("Flat");
  AddSliderItem("Fat 1");
  AddSliderItem("Fat 2");
  RunFramesDirectly();
}
