// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/clap/clap_descriptor.h"

#ifndef ZEFT_VERSION
#error "ZEFT_VERSION is set by the build"
#endif

namespace formats {
namespace {

// The features list ends with a null pointer, as CLAP hosts read it up to that entry.
constexpr const char* kFeatures[] = {"audio-effect", "compressor", "stereo", nullptr};

// The version string comes from the build, which must define ZEFT_VERSION or this file does not
// compile.
constexpr clap::PluginDescriptor kDescriptor{
    clap::kVersion,
    kClapPluginId,
    "ZEFT",
    kClapVendor,
    "",
    "",
    "",
    ZEFT_VERSION,
    "A two-channel leveling compressor",
    kFeatures,
};

}  // namespace

const clap::PluginDescriptor& ClapDescriptor() { return kDescriptor; }

}  // namespace formats
