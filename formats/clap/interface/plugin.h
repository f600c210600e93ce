// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in instance, the host it lives in, and the descriptor that names
// the plug-in before any instance exists.
#pragma once

#include "formats/clap/interface/process.h"

namespace clap {

// Version's 12 bytes are padded to 16, so id and the text pointers after it sit on 8-byte
// boundaries, as the pinned offsets show.
struct PluginDescriptor {
  Version clapVersion;
  const char* id;  // reverse-domain, never to change
  const char* name;
  const char* vendor;
  const char* url;
  const char* manualUrl;
  const char* supportUrl;
  const char* version;
  const char* description;
  // A reader walks the array up to the null pointer, so the array must end with one; an empty list
  // is that null pointer alone.
  const char* const* features;  // ends with a null pointer
};
static_assert(sizeof(PluginDescriptor) == 88);
static_assert(offsetof(PluginDescriptor, id) == 16 && offsetof(PluginDescriptor, vendor) == 32 &&
              offsetof(PluginDescriptor, version) == 64 &&
              offsetof(PluginDescriptor, features) == 80);

struct Host {
  Version clapVersion;
  void* hostData;
  const char* name;
  const char* vendor;
  const char* url;
  const char* version;
  // Returns the table that the id names as an untyped pointer, which the caller casts to the
  // matching structure, such as HostGui for kExtGui.
  const void*(CLAP_ABI* getExtension)(const Host* host, const char* extensionId);
  // These three calls only ask the host for something later; requestCallback, for one, leads to
  // the plug-in's onMainThread.
  void(CLAP_ABI* requestRestart)(const Host* host);
  void(CLAP_ABI* requestProcess)(const Host* host);
  void(CLAP_ABI* requestCallback)(const Host* host);
};
static_assert(sizeof(Host) == 88);
static_assert(offsetof(Host, hostData) == 16 && offsetof(Host, version) == 48 &&
              offsetof(Host, getExtension) == 56 && offsetof(Host, requestCallback) == 80);

// What createPlugin hands back; each call receives this pointer again, and pluginData is where the
// plug-in keeps its own object so a call can find it.
struct Plugin {
  const PluginDescriptor* desc;
  void* pluginData;  // the plug-in's own
  bool(CLAP_ABI* init)(const Plugin* plugin);
  void(CLAP_ABI* destroy)(const Plugin* plugin);
  // minFrames and maxFrames bound the framesCount of the blocks that follow until deactivate.
  bool(CLAP_ABI* activate)(const Plugin* plugin, double sampleRate, std::uint32_t minFrames,
                           std::uint32_t maxFrames);
  void(CLAP_ABI* deactivate)(const Plugin* plugin);
  bool(CLAP_ABI* startProcessing)(const Plugin* plugin);
  void(CLAP_ABI* stopProcessing)(const Plugin* plugin);
  void(CLAP_ABI* reset)(const Plugin* plugin);
  ProcessStatus(CLAP_ABI* process)(const Plugin* plugin, const Process* process);
  const void*(CLAP_ABI* getExtension)(const Plugin* plugin, const char* id);
  void(CLAP_ABI* onMainThread)(const Plugin* plugin);
};
// Twelve 8-byte slots; the offsets pin the order in which the host reads them.
static_assert(sizeof(Plugin) == 96);
static_assert(offsetof(Plugin, init) == 16 && offsetof(Plugin, activate) == 32 &&
              offsetof(Plugin, reset) == 64 && offsetof(Plugin, process) == 72 &&
              offsetof(Plugin, getExtension) == 80 && offsetof(Plugin, onMainThread) == 88);

}  // namespace clap
