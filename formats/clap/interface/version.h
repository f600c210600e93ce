// SPDX-License-Identifier: GPL-3.0-or-later
// The CLAP binary interface, written from its published facts (version
// 1.2): what every other part of it builds on. Structures are plain C
// layouts; the static_asserts pin the sizes and offsets of the 64-bit
// systems ZEFT ships for.
#pragma once

#include <cstddef>
#include <cstdint>

// Every function pointer of the interface uses the C calling convention;
// only 32-bit Windows has another default, and ZEFT is not built for it.
#if defined(_WIN32) && !defined(_WIN64)
#define CLAP_ABI __cdecl
#else
#define CLAP_ABI
#endif

namespace clap {

struct Version {
  std::uint32_t major;
  std::uint32_t minor;
  std::uint32_t revision;
};
static_assert(sizeof(Version) == 12);

// The version this module is written against.
inline constexpr Version kVersion{1, 2, 2};

// A plug-in and a host understand each other from the first stable version on.
constexpr bool IsCompatible(const Version& version) { return version.major >= 1; }

// Parameter, port and timer identifiers; kInvalidId names none.
using Id = std::uint32_t;
inline constexpr Id kInvalidId = UINT32_MAX;

// Sizes of the fixed text fields, terminating zero included.
inline constexpr std::size_t kNameSize = 256;
inline constexpr std::size_t kPathSize = 1024;

}  // namespace clap
