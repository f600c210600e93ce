// SPDX-License-Identifier: GPL-3.0-or-later
// What the module's factory tells hosts about ZEFT's one class.
#pragma once

#include "formats/vst3/interface/base.h"

namespace formats {

// Chosen once and kept: hosts store it in their projects to find the
// class again.
inline constexpr vst3::Uid kZeftClassId =
    vst3::MakeUid(0x9AE3BA0A, 0xC66E4FD1, 0x91A00837, 0x754C8A82);
inline constexpr const char* kZeftClassName = "ZEFT";
inline constexpr const char* kZeftVendor = "Halvorn";
inline constexpr const char* kZeftSubCategories = "Fx|Dynamics|Stereo";
// The interface version this module is written against.
inline constexpr const char* kInterfaceVersion = "VST 3.7.0";

}  // namespace formats
