// SPDX-License-Identifier: GPL-3.0-or-later
#include "gui/toolkit/font_desc.h"

#include "gui/toolkit/font_engine.h"

// face_ is looked up from name_ after the name has been moved in, since members are initialized in
// declaration order.
CFontDesc::CFontDesc(std::string name, std::int32_t size, std::int32_t style)
    : name_(std::move(name)), size_(size), style_(style), face_(&CFontFace::forName(name_)) {}
