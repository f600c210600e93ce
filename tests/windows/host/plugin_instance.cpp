// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin_instance.h"

#include <algorithm>
#include <cstring>

// Version, sample rate, block size and the vendor and product strings are answered, and every
// other request gets 0. The strings are copied into the caller's buffer.
VstIntPtr TestHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* ptr, float) {
  switch (opcode) {
    case audioMasterVersion: return kVstVersion;
    case audioMasterGetSampleRate: return static_cast<VstIntPtr>(PluginInstance::kSampleRate);
    case audioMasterGetBlockSize: return PluginInstance::kBlockSize;
    case audioMasterGetVendorString:
    case audioMasterGetProductString:
      std::strcpy(static_cast<char*>(ptr), "ZEFT test host");
      return 1;
    default: return 0;
  }
}

// effClose is sent only when the entry actually produced an effect.
PluginInstance::~PluginInstance() {
  if (effect != nullptr) dispatch(effClose);
}

VstIntPtr PluginInstance::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                   float opt) const {
  // Requires a non-null effect, and callers check for one first.
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

std::string PluginInstance::text(VstInt32 opcode, VstInt32 index) const {
  char buffer[256] = {};
  dispatch(opcode, index, 0, buffer);
  // The buffer starts zeroed, and strnlen stops at 255 characters, so a reply without a terminator
  // still gives a bounded string.
  return std::string(buffer, strnlen(buffer, sizeof buffer - 1));
}

void PluginInstance::start() const {
  // The plug-in is opened, then given its sample rate through the float argument, its block size
  // through the value, and finally switched on with mains set to 1.
  dispatch(effOpen);
  dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(kSampleRate));
  dispatch(effSetBlockSize, 0, kBlockSize);
  dispatch(effMainsChanged, 0, 1);
}

namespace {

void Run(AEffect* effect, float** in, float** out, int frames) {
  effect->processReplacing(effect, in, out, frames);
}

void Run(AEffect* effect, double** in, double** out, int frames) {
  effect->processDoubleReplacing(effect, in, out, frames);
}

}  // namespace

template <typename Sample>
StereoSignal PluginInstance::process(const StereoSignal& input,
                                     void (*between)(const PluginInstance&, int at)) const {
  // Sizes a DAW uses: full blocks, odd remainders, single frames.
  constexpr int kBlockSizes[] = {kBlockSize, 37, 1, 256, 500, 128};
  // Input is converted from double to the tested sample type, and output is converted back to
  // double at the end.
  std::vector<Sample> inLeft(input.left.begin(), input.left.end());
  std::vector<Sample> inRight(input.right.begin(), input.right.end());
  std::vector<Sample> outLeft(input.left.size()), outRight(input.right.size());
  int at = 0;
  for (int block = 0; at < input.frames(); ++block) {
    // The callback runs before each block with that block's first frame, so automation takes
    // effect at block boundaries only.
    if (between != nullptr) between(*this, at);
    // Block sizes rotate through the list, and the last block is cut to what remains; for example,
    // with 10 frames left and 37 next in the list, it gets 10.
    const int frames = std::min(kBlockSizes[block % std::size(kBlockSizes)], input.frames() - at);
    Sample* in[] = {&inLeft[at], &inRight[at]};
    Sample* out[] = {&outLeft[at], &outRight[at]};
    Run(effect, in, out, frames);
    at += frames;
  }
  return {{outLeft.begin(), outLeft.end()}, {outRight.begin(), outRight.end()}};
}

template StereoSignal PluginInstance::process<float>(const StereoSignal&,
                                                     void (*)(const PluginInstance&, int)) const;
template StereoSignal PluginInstance::process<double>(const StereoSignal&,
                                                      void (*)(const PluginInstance&, int)) const;

std::vector<unsigned char> PluginInstance::saveChunk() const {
  void* data = nullptr;
  const VstIntPtr size = dispatch(effGetChunk, 0, 0, &data);
  // An empty vector means no chunk was given.
  if (size <= 0 || data == nullptr) return {};
  const auto* bytes = static_cast<const unsigned char*>(data);
  // The bytes are copied, since the pointer belongs to the plug-in.
  return {bytes, bytes + size};
}

void PluginInstance::restoreChunk(std::vector<unsigned char> bytes) const {
  // The vector is passed by value, so the pointer handed to the plug-in refers to this local copy,
  // which lasts only for the call.
  dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
}
