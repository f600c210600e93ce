// SPDX-License-Identifier: GPL-3.0-or-later
// "clap.params": the plug-in's parameters, in plain values (the effect's
// own units), their texts, and changes applied while no block runs.
#pragma once

#include "formats/clap/interface/plugin.h"

namespace clap {

inline constexpr char kExtParams[] = "clap.params";

// ParamInfo flags that ZEFT declares. Stepped means whole numbers only.
inline constexpr std::uint32_t kParamIsStepped = 1u << 0;
inline constexpr std::uint32_t kParamIsAutomatable = 1u << 5;
inline constexpr std::uint32_t kParamIsModulatable = 1u << 10;
inline constexpr std::uint32_t kParamRequiresProcess = 1u << 15;
// Every whole number of the range names an option; needs kParamIsStepped.
inline constexpr std::uint32_t kParamIsEnum = 1u << 16;

struct ParamInfo {
  Id id;
  std::uint32_t flags;
  void* cookie;  // handed back in the parameter's events, or null
  char name[kNameSize];
  char module[kPathSize];  // a '/'-separated group path; empty for none
  double minValue;
  double maxValue;
  double defaultValue;
};
static_assert(sizeof(ParamInfo) == 1320);
static_assert(offsetof(ParamInfo, flags) == 4 && offsetof(ParamInfo, cookie) == 8 &&
              offsetof(ParamInfo, name) == 16 && offsetof(ParamInfo, module) == 272 &&
              offsetof(ParamInfo, minValue) == 1296 && offsetof(ParamInfo, maxValue) == 1304 &&
              offsetof(ParamInfo, defaultValue) == 1312);

struct PluginParams {
  std::uint32_t(CLAP_ABI* count)(const Plugin* plugin);
  bool(CLAP_ABI* getInfo)(const Plugin* plugin, std::uint32_t paramIndex, ParamInfo* info);
  bool(CLAP_ABI* getValue)(const Plugin* plugin, Id paramId, double* value);
  bool(CLAP_ABI* valueToText)(const Plugin* plugin, Id paramId, double value, char* buffer,
                              std::uint32_t capacity);
  bool(CLAP_ABI* textToValue)(const Plugin* plugin, Id paramId, const char* text,
                              double* value);
  // The input's parameter events applied, outside process(); the plug-in's
  // own changes pushed to the output.
  void(CLAP_ABI* flush)(const Plugin* plugin, const InputEvents* in, const OutputEvents* out);
};
static_assert(sizeof(PluginParams) == 48 && offsetof(PluginParams, flush) == 40);

inline constexpr std::uint32_t kParamRescanValues = 1u << 0;
inline constexpr std::uint32_t kParamRescanText = 1u << 1;
inline constexpr std::uint32_t kParamRescanInfo = 1u << 2;
inline constexpr std::uint32_t kParamRescanAll = 1u << 3;

struct HostParams {
  void(CLAP_ABI* rescan)(const Host* host, std::uint32_t flags);
  void(CLAP_ABI* clear)(const Host* host, Id paramId, std::uint32_t flags);
  // Asks for flush() (or a block) soon: the plug-in has changes to report.
  void(CLAP_ABI* requestFlush)(const Host* host);
};
static_assert(sizeof(HostParams) == 24);

}  // namespace clap
