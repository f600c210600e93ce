// SPDX-License-Identifier: GPL-3.0-or-later
// The library's exported entry points: the host passes its callback and gets
// the plug-in's descriptor, or null.
#include "plugin/zeft_plugin.h"

#if defined(_WIN32)
#define ZEFT_EXPORT extern "C" __declspec(dllexport)
#else
#define ZEFT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

ZEFT_EXPORT AEffect* VSTPluginMain(audioMasterCallback audioMaster) noexcept {
  return CreateZeftPlugin(audioMaster);
}

ZEFT_EXPORT AEffect* MAIN(audioMasterCallback audioMaster) noexcept {
  return CreateZeftPlugin(audioMaster);
}

#if !defined(_WIN32)
// Older hosts look for `main`: the same function under a second name.
ZEFT_EXPORT AEffect* MainAlias(audioMasterCallback) noexcept __asm__("main")
    __attribute__((alias("VSTPluginMain")));
#endif
