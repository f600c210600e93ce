// SPDX-License-Identifier: GPL-3.0-or-later
// One plug-in instance as a host holds it: made by an entry point with the
// test host's callback, closed when it goes.
#pragma once

#include <string>
#include <vector>

#include "plugin/vst/aeffect.h"
#include "plugin_library.h"
#include "test_signal.h"

// The test host's callback: VST 2.4, 44.1 kHz, blocks of 512, 0 otherwise.
VstIntPtr TestHost(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt);

class PluginInstance {
 public:
  static constexpr double kSampleRate = 44100.0;
  static constexpr int kBlockSize = 512;

  explicit PluginInstance(PluginEntry entry) : effect(entry != nullptr ? entry(TestHost) : nullptr) {}
  ~PluginInstance();
  PluginInstance(const PluginInstance&) = delete;
  PluginInstance& operator=(const PluginInstance&) = delete;

  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f) const;
  // A text the plug-in writes into a host buffer.
  std::string text(VstInt32 opcode, VstInt32 index = 0) const;
  float parameter(VstInt32 index) const { return effect->getParameter(effect, index); }
  void setParameter(VstInt32 index, float value) const { effect->setParameter(effect, index, value); }

  // Open, sample rate, block size, resume: a DAW's start.
  void start() const;
  // The signal through processReplacing or processDoubleReplacing in blocks
  // of varying sizes up to kBlockSize; call between blocks at frame `at`.
  template <typename Sample>
  StereoSignal process(const StereoSignal& input, void (*between)(const PluginInstance&, int at)) const;

  std::vector<unsigned char> saveChunk() const;
  void restoreChunk(std::vector<unsigned char> bytes) const;

  AEffect* const effect;
};
