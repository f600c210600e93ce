// SPDX-License-Identifier: GPL-3.0-or-later
// The one symbol the binary exports.
#include "formats/clap/clap_entry.h"

#if defined(_WIN32)
#define ZEFT_EXPORT __declspec(dllexport)
#else
#define ZEFT_EXPORT __attribute__((visibility("default")))
#endif

extern "C" ZEFT_EXPORT const clap::PluginEntry clap_entry = formats::kClapEntry;
