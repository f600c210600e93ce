// SPDX-License-Identifier: GPL-3.0-or-later
// "clap.posix-fd-support": descriptors the host watches in its main loop
// for the plug-in, which then handles them on the main thread.
#pragma once

#include "formats/clap/interface/plugin.h"

namespace clap {

inline constexpr char kExtPosixFdSupport[] = "clap.posix-fd-support";

inline constexpr std::uint32_t kPosixFdRead = 1u << 0;
inline constexpr std::uint32_t kPosixFdWrite = 1u << 1;
inline constexpr std::uint32_t kPosixFdError = 1u << 2;

struct PluginPosixFdSupport {
  void(CLAP_ABI* onFd)(const Plugin* plugin, int fd, std::uint32_t flags);
};
static_assert(sizeof(PluginPosixFdSupport) == 8);

struct HostPosixFdSupport {
  bool(CLAP_ABI* registerFd)(const Host* host, int fd, std::uint32_t flags);
  bool(CLAP_ABI* modifyFd)(const Host* host, int fd, std::uint32_t flags);
  bool(CLAP_ABI* unregisterFd)(const Host* host, int fd);
};
static_assert(sizeof(HostPosixFdSupport) == 24);

}  // namespace clap
