// SPDX-License-Identifier: GPL-3.0-or-later
// Where things are: the editor draws the strips and its own texts at these
// places over the panel, so the artwork is built around them.
#pragma once

#include "shape.h"

namespace art::layout {

inline constexpr int kPanelWidth = 400;
inline constexpr int kPanelHeight = 360;

// The needle strip's frame is drawn at (84, 20); its pivot is 116, 130 into it.
inline constexpr int kNeedleWidth = 232;
inline constexpr int kNeedleHeight = 148;
inline constexpr int kNeedleFrames = 90;
inline constexpr Point kNeedleLeftTop{84, 20};
inline constexpr Point kPivotInFrame{116.5f, 130.5f};
inline constexpr Point kPivot{kNeedleLeftTop.x + kPivotInFrame.x,
                              kNeedleLeftTop.y + kPivotInFrame.y};

inline constexpr int kBigKnobSize = 115;
inline constexpr int kBigKnobFrames = 100;
inline constexpr int kTrimKnobSize = 35;
inline constexpr int kTrimKnobFrames = 50;
inline constexpr Point kGainKnob{37 + 57.5f, 192 + 57.5f};
inline constexpr Point kPeakKnob{248 + 57.5f, 192 + 57.5f};
inline constexpr Point kEmphasisKnob{184 + 17.5f, 183 + 17.5f};
inline constexpr Point kCompLimKnob{184 + 17.5f, 252 + 17.5f};

// The limiter lamp is an ellipse the editor fills in (90, 160)-(99, 169).
inline constexpr Point kLamp{95, 165};
inline constexpr Point kOptionsButton{381, 21};
inline constexpr int kOptionsButtonSize = 12;

// Options page: check boxes 14 pixels square at x 169.
inline constexpr float kCheckBoxX = 169;
inline constexpr float kCheckBoxTops[] = {151, 173, 195};
inline constexpr float kCheckBoxSize = 14;

}  // namespace art::layout
