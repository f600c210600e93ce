// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in against the independent reference model: every output sample,
// and the gain, meter and ceiling after every block, bit for bit, through
// both process entries, on several signals, settings, block sizes and sample
// rates, and across the host events that change the state mid-stream.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "effect_driver.h"
#include "reference/reference_leveler.h"
#include "reference/signals.h"

namespace {

namespace ref = zeft::reference;

using Settings = std::array<float, 5>;  // host values of Peak, Gain, Comp/Lim, Emphasis, Mode

const std::vector<Settings> kSettings{
    {0.0f, 0.0f, 0.5f, 1.0f, 0.5f},    // as loaded: Fat 1, no drive
    {0.6f, 0.3f, 0.5f, 1.0f, 0.0f},    // compressing, Flat
    {0.8f, 0.4f, 0.2f, 0.3f, 0.5f},    // hard, Fat 1
    {1.0f, 1.0f, 1.0f, 0.0f, 1.0f},    // limiting with full make-up, Fat 2
    {0.35f, 0.6f, 0.0f, 0.55f, 1.0f},  // gentle, Fat 2
};

enum class Precision { kFloat, kDouble };

bool SameBits(double a, double b) {
  return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

template <typename Sample>
testing::AssertionResult SameSamples(const std::vector<Sample>& plugin,
                                     const std::vector<Sample>& model, const char* channel) {
  for (std::size_t i = 0; i < plugin.size(); ++i) {
    if (!SameBits(plugin[i], model[i])) {
      return testing::AssertionFailure() << channel << " frame " << i << ": plug-in " << plugin[i]
                                         << ", model " << model[i];
    }
  }
  return testing::AssertionSuccess();
}

// The plug-in and the model, driven alike.
class Pair {
 public:
  Pair(float rate, const Settings& settings) {
    plugin.Open();
    plugin.SetSampleRate(rate);
    model.Open();
    model.SetSampleRate(rate);
    for (int i = 0; i < 5; ++i) SetParameter(i, settings[i]);
    Resume();
  }

  void Resume() {
    plugin.Resume();
    model.Resume();
  }
  void SetParameter(int index, float value) {
    plugin.SetParameter(index, value);
    model.SetParameter(index, value);
  }

  // One block of `frames` frames from `at` through both.
  testing::AssertionResult Block(const ref::StereoBuffer& in, int at, int frames,
                                 Precision precision) {
    testing::AssertionResult output = precision == Precision::kDouble
                                                ? Run<double>(in, at, frames)
                                                : Run<float>(in, at, frames);
    if (!output) return output << " (block at frame " << at << ")";
    const TQuonEffect& leveler = plugin.Leveler();
    if (!SameBits(leveler.state.gain, model.gain()) ||
        !SameBits(leveler.state.meterGain, model.meterGain()) ||
        !SameBits(leveler.state.ceiling, model.ceiling())) {
      return testing::AssertionFailure() << "gain, meter or ceiling after the block at " << at;
    }
    return testing::AssertionSuccess();
  }

  // The whole signal in blocks of `block` frames, with `before(n)` run
  // before block n.
  testing::AssertionResult Play(const ref::StereoBuffer& in, int block, Precision precision,
                                const std::function<void(int)>& before = {}) {
    for (int at = 0, n = 0; at < in.Frames(); at += block, ++n) {
      if (before) before(n);
      testing::AssertionResult result = Block(in, at, std::min(block, in.Frames() - at), precision);
      if (!result) return result;
    }
    return testing::AssertionSuccess();
  }

  EffectDriver plugin;
  ref::ReferenceLeveler model;

 private:
  template <typename Sample>
  testing::AssertionResult Run(const ref::StereoBuffer& in, int at, int frames) {
    std::vector<Sample> left(in.left.begin() + at, in.left.begin() + at + frames);
    std::vector<Sample> right(in.right.begin() + at, in.right.begin() + at + frames);
    std::vector<Sample> pluginLeft(frames), pluginRight(frames), modelLeft(frames),
        modelRight(frames);
    if constexpr (std::is_same_v<Sample, double>) {
      plugin.ProcessDouble(left.data(), right.data(), pluginLeft.data(), pluginRight.data(), frames);
    } else {
      plugin.ProcessFloat(left.data(), right.data(), pluginLeft.data(), pluginRight.data(), frames);
    }
    const Sample* src[2] = {left.data(), right.data()};
    Sample* dst[2] = {modelLeft.data(), modelRight.data()};
    if constexpr (std::is_same_v<Sample, double>) {
      model.ProcessDouble(src, dst, frames);
    } else {
      model.ProcessFloat(src, dst, frames);
    }
    testing::AssertionResult result = SameSamples(pluginLeft, modelLeft, "left");
    if (!result) return result;
    return SameSamples(pluginRight, modelRight, "right");
  }
};

// Long enough for the mixes to fall silent, bypass, and start again; the
// smallest blocks, which cost the most calls, play the first 1.5 s only.
double SecondsOf(const std::string& signal, int block) {
  return block >= 64 && (signal == "MusicMix" || signal == "NonFiniteMix") ? 4.5 : 1.5;
}

ref::StereoBuffer Signal(const ref::NamedSignal& named, int block, float rate) {
  return named.make(static_cast<int>(SecondsOf(named.name, block) * rate), rate);
}

struct MatchCase {
  std::size_t signal;
  int block;
  std::size_t settings;
  float rate;
  Precision precision;
};

std::string CaseName(const testing::TestParamInfo<MatchCase>& info) {
  const MatchCase& c = info.param;
  return ref::AllSignals()[c.signal].name + "_block" + std::to_string(c.block) + "_settings" +
         std::to_string(c.settings) + "_" + std::to_string(static_cast<int>(c.rate)) +
         (c.precision == Precision::kDouble ? "_double" : "_float");
}

// Every signal with every block size in both precisions; settings and rates
// rotate so that each meets every signal.
std::vector<MatchCase> MatchCases() {
  constexpr int kBlocks[] = {1, 7, 64, 512, 4096};
  constexpr float kRates[] = {44100.0f, 48000.0f, 96000.0f};
  std::vector<MatchCase> cases;
  for (std::size_t s = 0; s < ref::AllSignals().size(); ++s) {
    for (std::size_t b = 0; b < std::size(kBlocks); ++b) {
      for (Precision precision : {Precision::kFloat, Precision::kDouble}) {
        cases.push_back({s, kBlocks[b], (s + b) % kSettings.size(), kRates[(s + 2 * b) % 3],
                         precision});
      }
    }
  }
  return cases;
}

class ReferenceMatch : public testing::TestWithParam<MatchCase> {};

TEST_P(ReferenceMatch, EverySampleMatches) {
  const MatchCase& c = GetParam();
  Pair pair(c.rate, kSettings[c.settings]);
  EXPECT_TRUE(pair.Play(Signal(ref::AllSignals()[c.signal], c.block, c.rate), c.block, c.precision));
}

INSTANTIATE_TEST_SUITE_P(Signals, ReferenceMatch, testing::ValuesIn(MatchCases()), CaseName);

// Host events between blocks, in both precisions.
class ReferenceMatchAcrossEvents : public testing::TestWithParam<Precision> {
 protected:
  static constexpr float kRate = 48000.0f;
  const ref::StereoBuffer music = ref::MusicMix(static_cast<int>(4.5 * kRate), kRate);
};

TEST_P(ReferenceMatchAcrossEvents, ParameterChanges) {
  struct Change {
    int index;
    float value;
  };
  const Change changes[] = {{0, 0.7f}, {1, 0.45f}, {4, 1.0f}, {2, 0.9f},  {3, 0.1f},
                            {4, 0.0f}, {0, 0.2f},  {4, 0.5f}, {1, 0.0f}, {2, 0.333f}};
  Pair pair(kRate, kSettings[1]);
  EXPECT_TRUE(pair.Play(music, 512, GetParam(), [&](int n) {
    if (n % 37 != 5) return;
    const Change& change = changes[static_cast<std::size_t>(n / 37) % std::size(changes)];
    pair.SetParameter(change.index, change.value);
  }));
}

TEST_P(ReferenceMatchAcrossEvents, StateRestores) {
  // The first restore initialises again mid-stream; later ones only set
  // sliders, also from a short chunk and with a Mode between the options.
  std::vector<float> full(64, 0.0f);
  const float firstFive[] = {6.6f, 3.3f, 8.0f, 2.5f, 2.0f};
  std::copy(std::begin(firstFive), std::end(firstFive), full.begin());
  const std::vector<std::vector<float>> chunks{full, {1.5f, 7.0f, 0.5f}, {4.0f, 2.0f, 5.0f, 9.0f, 1.5f}};
  Pair pair(kRate, kSettings[2]);
  EXPECT_TRUE(pair.Play(music, 512, GetParam(), [&](int n) {
    const auto which = static_cast<std::size_t>(n / 100);
    if (n % 100 != 40 || which >= chunks.size()) return;
    const std::vector<float>& chunk = chunks[which];
    pair.plugin.RestoreChunk(chunk);
    pair.model.RestoreSliders(chunk.data(), static_cast<int>(chunk.size()));
  }));
}

TEST_P(ReferenceMatchAcrossEvents, PanelChanges) {
  Pair pair(kRate, kSettings[1]);
  EXPECT_TRUE(pair.Play(music, 256, GetParam(), [&](int n) {
    if (n % 50 != 20) return;
    const int slider = 1 + (n / 50) % 5;
    const double value = slider == 5 ? (n / 50) % 3 : 0.35 * (n / 50) + 1.05;
    pair.plugin.Leveler().SliderValues[slider] = value;
    pair.plugin.Leveler().ComputeControls();
    pair.model.SetSliderDirect(slider, value);
  }));
}

TEST_P(ReferenceMatchAcrossEvents, ProcessingBeforeResumeThenARateChange) {
  Pair pair(kRate, kSettings[3]);
  pair.plugin.Open();
  pair.model.Open();
  EXPECT_TRUE(pair.Play(music, 512, GetParam(), [&](int n) {
    if (n == 30) pair.Resume();
    if (n != 200) return;
    pair.plugin.Suspend();
    pair.plugin.SetSampleRate(96000.0f);
    pair.model.SetSampleRate(96000.0f);
    pair.Resume();
  }));
}

TEST_P(ReferenceMatchAcrossEvents, OpenAfterProcessingPrecharges) {
  // A block ending on a steady positive input leaves a positive last output
  // frame, which the first block after the next open finds.
  ref::StereoBuffer steady = music;
  std::fill(steady.left.begin() + 4096, steady.left.begin() + 8192, 0.5);
  std::fill(steady.right.begin() + 4096, steady.right.begin() + 8192, 0.25);
  Pair pair(kRate, kSettings[1]);
  EXPECT_TRUE(pair.Play(steady, 4096, GetParam(), [&](int n) {
    if (n != 2) return;
    pair.plugin.Open();
    pair.model.Open();
    pair.Resume();
    EXPECT_GT(pair.plugin.Leveler().SampleChannels[0], 0.001);
  }));
}

INSTANTIATE_TEST_SUITE_P(Precisions, ReferenceMatchAcrossEvents,
                         testing::Values(Precision::kFloat, Precision::kDouble),
                         [](const testing::TestParamInfo<Precision>& info) {
                           return info.param == Precision::kDouble ? "Double" : "Float";
                         });

}  // namespace
