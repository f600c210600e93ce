// SPDX-License-Identifier: GPL-3.0-or-later
// Decoded images are shared by every plug-in instance in the process: ten
// open editors hold one copy of each picture. An image lives while any
// bitmap holds it and is decoded again after the last one let go.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "gui/toolkit/packed_image.h"

// The image stored under key, decoding it with decode when no bitmap holds
// it; null when decode gives an empty image (failures are not kept).
std::shared_ptr<const CPackedImage> SharedImage(const std::string& key,
                                                const std::function<CPackedImage()>& decode);

// Bytes the pixels of every image held now take.
std::size_t SharedImageBytes();
