// SPDX-License-Identifier: GPL-3.0-or-later
// The module's exported functions: the factory on every system, and the
// calls hosts make after loading and before unloading it (ModuleEntry and
// ModuleExit on Linux, InitDll and ExitDll on Windows), which have nothing
// to set up: the factory is made on first use.
#include "formats/vst3/vst3_factory.h"

#if defined(_WIN32)
#define ZEFT_EXPORT extern "C" __declspec(dllexport)
#else
#define ZEFT_EXPORT extern "C" __attribute__((visibility("default")))
#endif

ZEFT_EXPORT vst3::IPluginFactory* VST3_API GetPluginFactory() { return formats::TheFactory(); }

#if defined(_WIN32)
ZEFT_EXPORT bool InitDll() { return true; }
ZEFT_EXPORT bool ExitDll() { return true; }
#else
ZEFT_EXPORT bool ModuleEntry(void*) { return true; }
ZEFT_EXPORT bool ModuleExit() { return true; }
#endif
