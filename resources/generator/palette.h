// SPDX-License-Identifier: GPL-3.0-or-later
// The colours of the panel: warm dark anodising, cream legends, brass trim
// and an amber-lit meter face.
#pragma once

#include "canvas.h"

namespace art::palette {

inline const Rgba kPanelTop = Hex(0x4a3e35);
inline const Rgba kPanelBottom = Hex(0x2c241f);
inline const Rgba kRecess = Hex(0x1b1613);
inline const Rgba kHousingTop = Hex(0x2e2723);
inline const Rgba kHousingBottom = Hex(0x120f0d);
inline const Rgba kLegend = Hex(0xecdfc4);
inline const Rgba kAmber = Hex(0xe3a452);
inline const Rgba kBrassLight = Hex(0xf0d08c);
inline const Rgba kBrassDark = Hex(0x7a5a2c);
inline const Rgba kFaceCentre = Hex(0xfff3d6);
inline const Rgba kFaceEdge = Hex(0xd8b477);
inline const Rgba kInk = Hex(0x2b221c);
inline const Rgba kRedZone = Hex(0xb3362b);
inline const Rgba kShadow = Grey(0, 1);
inline const Rgba kHighlight = Grey(1, 1);

}  // namespace art::palette
