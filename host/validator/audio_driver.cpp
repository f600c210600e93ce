// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/audio_driver.h"

#include <cstdio>

namespace host::validator {

// A digest of 0 means none has been taken yet, so hashing starts from the FNV-1a offset basis.
std::uint64_t DigestSamples(std::uint64_t digest, const void* samples, std::size_t bytes) {
  const auto* byte = static_cast<const unsigned char*>(samples);
  if (digest == 0) digest = 0xCBF29CE484222325ULL;
  for (std::size_t i = 0; i < bytes; ++i) digest = (digest ^ byte[i]) * 0x100000001B3ULL;
  return digest;
}

void OutputScan::Merge(const OutputScan& other) {
  // This folds in the other scan's digest, not its samples, so equal output digests equal only
  // when it came in the same blocks.
  digest = DigestSamples(digest, &other.digest, sizeof other.digest);
  // While nonFinite is 0, firstNonFinite holds -1 and is replaced. Otherwise the earlier frame is
  // kept.
  if (other.nonFinite > 0 && (nonFinite == 0 || other.firstNonFinite < firstNonFinite)) {
    firstNonFinite = other.firstNonFinite;
  }
  frames += other.frames;
  nonFinite += other.nonFinite;
  peak = std::max(peak, other.peak);
}

std::string OutputScan::Describe() const {
  char text[96];
  if (nonFinite > 0) {
    std::snprintf(text, sizeof text, "%lld NaN or infinite samples, the first at frame %lld",
                  static_cast<long long>(nonFinite), static_cast<long long>(firstNonFinite));
  } else if (peak > 0) {
    // Here peak is above 0, so the logarithm is defined. For example, 0.5 gives 20·log10(0.5) ≈
    // -6.0 dBFS.
    std::snprintf(text, sizeof text, "peak %.3g (%+.1f dBFS)", peak, 20 * std::log10(peak));
  } else {
    std::snprintf(text, sizeof text, "silent");
  }
  return text;
}

const char* PlacementName(Placement placement) {
  return placement == Placement::kInPlace ? "in place" : "out of place";
}

// The plug-in needs both the flag and a non-null processDoubleReplacing.
bool CanProcessDouble(const Plugin& plugin) {
  return plugin.HasFlag(effFlagsCanDoubleReplacing) &&
         plugin.effect().processDoubleReplacing != nullptr;
}

}  // namespace host::validator
