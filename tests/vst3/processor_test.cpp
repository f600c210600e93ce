// SPDX-License-Identifier: GPL-3.0-or-later
// The component's buses and the processor: stereo only, both sample sizes,
// and blocks that sound exactly as the VST 2.4 build's when the host's
// parameter changes come with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "effect/quon_effect.h"
#include "formats/vst3/utf16.h"
#include "formats/vst3/vst3_effect.h"
#include "plugin/cvest.h"
#include "plugin/zeft_plugin.h"
#include "reference/signals.h"
#include "support/fake_host.h"
#include "vst3_host.h"

namespace {

using namespace vst3;

TEST(BusesTest, OneStereoInputAndOutputAndNoEventBuses) {
  Vst3Instance effect;
  IComponent& c = *effect.component;
  EXPECT_EQ(c.getBusCount(kAudio, kInput), 1);
  EXPECT_EQ(c.getBusCount(kAudio, kOutput), 1);
  EXPECT_EQ(c.getBusCount(kEvent, kInput), 0);
  EXPECT_EQ(c.getBusCount(kEvent, kOutput), 0);
  for (const BusDirection dir : {kInput, kOutput}) {
    BusInfo bus{};
    ASSERT_EQ(c.getBusInfo(kAudio, dir, 0, bus), kResultOk);
    EXPECT_EQ(bus.mediaType, kAudio);
    EXPECT_EQ(bus.direction, dir);
    EXPECT_EQ(bus.channelCount, 2);
    EXPECT_EQ(bus.busType, kMain);
    EXPECT_EQ(bus.flags, BusInfo::kDefaultActive);
    EXPECT_EQ(Utf8Of(bus.name), dir == kInput ? "Input" : "Output");
    EXPECT_EQ(c.getBusInfo(kAudio, dir, 1, bus), kInvalidArgument);
    EXPECT_EQ(c.getBusInfo(kEvent, dir, 0, bus), kInvalidArgument);
    EXPECT_EQ(c.activateBus(kAudio, dir, 0, 1), kResultOk);
    EXPECT_EQ(c.activateBus(kAudio, dir, 1, 1), kInvalidArgument);
  }
}

TEST(BusesTest, OnlyStereoToStereoIsAcceptedAndRefusalsLeaveStereo) {
  struct Case {
    std::vector<SpeakerArrangement> inputs, outputs;
    tresult expected;
  };
  constexpr SpeakerArrangement k51 = 0x3F;
  const Case cases[] = {
      {{kStereo}, {kStereo}, kResultTrue}, {{kMono}, {kMono}, kResultFalse},
      {{kStereo}, {kMono}, kResultFalse},  {{kMono}, {kStereo}, kResultFalse},
      {{k51}, {k51}, kResultFalse},        {{kStereo, kStereo}, {kStereo}, kResultFalse},
      {{}, {kStereo}, kResultFalse},       {{}, {}, kResultFalse},
  };
  Vst3Instance effect;
  for (const Case& c : cases) {
    std::vector<SpeakerArrangement> in = c.inputs, out = c.outputs;
    EXPECT_EQ(effect.processor->setBusArrangements(in.data(), static_cast<int32>(in.size()),
                                                   out.data(), static_cast<int32>(out.size())),
              c.expected)
        << in.size() << " in, " << out.size() << " out";
    for (const BusDirection dir : {kInput, kOutput}) {
      SpeakerArrangement arrangement = 0;
      ASSERT_EQ(effect.processor->getBusArrangement(dir, 0, arrangement), kResultOk);
      EXPECT_EQ(arrangement, kStereo);
    }
  }
  SpeakerArrangement arrangement = 0;
  EXPECT_EQ(effect.processor->getBusArrangement(kInput, 1, arrangement), kInvalidArgument);
}

TEST(ProcessorSetupTest, BothSampleSizesNoLatencyNoTail) {
  Vst3Instance effect;
  IAudioProcessor& p = *effect.processor;
  EXPECT_EQ(p.canProcessSampleSize(kSample32), kResultTrue);
  EXPECT_EQ(p.canProcessSampleSize(kSample64), kResultTrue);
  EXPECT_EQ(p.canProcessSampleSize(2), kResultFalse);
  EXPECT_EQ(p.getLatencySamples(), 0u);
  EXPECT_EQ(p.getTailSamples(), 0u);
  ProcessSetup bad{kRealtime, 3, 512, 48000.0};
  EXPECT_EQ(p.setupProcessing(bad), kInvalidArgument);
  ProcessSetup noBlock{kRealtime, kSample32, 0, 48000.0};
  EXPECT_EQ(p.setupProcessing(noBlock), kInvalidArgument);
  effect.Start(kSample32);
  ProcessSetup again{kRealtime, kSample64, 512, 44100.0};
  EXPECT_EQ(p.setupProcessing(again), kResultFalse);  // only while inactive
}

// The VST 2.4 build, driven as a VST 2.4 host drives it.
class Vst24 {
 public:
  Vst24() : effect_(CreateZeftPlugin(host_.callback())) {
    Dispatch(effOpen);
    Dispatch(effSetSampleRate, 0, 0, nullptr, 48000.0f);
    Dispatch(effSetBlockSize, 0, 512);
    Dispatch(effMainsChanged, 0, 1);
  }
  ~Vst24() {
    Dispatch(effMainsChanged, 0, 0);
    Dispatch(effClose);
  }
  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f) {
    return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
  }
  void SetParameter(VstInt32 index, float value) { effect_->setParameter(effect_, index, value); }
  float Parameter(VstInt32 index) { return effect_->getParameter(effect_, index); }
  void Process(float** in, float** out, int frames) {
    effect_->processReplacing(effect_, in, out, frames);
  }
  void Process(double** in, double** out, int frames) {
    effect_->processDoubleReplacing(effect_, in, out, frames);
  }
  std::vector<std::uint8_t> Chunk() {
    void* data = nullptr;
    const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return {bytes, bytes + size};
  }
  void Restore(std::vector<std::uint8_t> bytes) {
    Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
  }

 private:
  FakeHost host_;
  AEffect* effect_;
};

// Settings at the first block, automation later: each change comes with the
// block it is meant for, in VST3 at an offset within it (where VST3 hosts
// put automation points), in VST 2.4 between the parts of the block that
// the offset splits.
struct Automation {
  int block;
  std::vector<Change> changes;
};
const Automation kAutomation[] = {
    {0, {{0, 0, 0.7}, {1, 0, 0.55}, {2, 0, 0.4}, {3, 0, 0.6}, {4, 0, 0.5}}},
    {40, {{0, 300, 0.9}, {4, 17, 1.0}}},
    {90, {{1, 1, 0.25}, {4, 0, 0.0}, {2, 511, 0.95}}},
};
// Sizes a DAW uses: full blocks, odd remainders, single frames.
constexpr int kBlockSizes[] = {512, 37, 1, 256, 500, 128};

template <typename Sample>
class ProcessMatchesVst24 : public testing::Test {};
using SampleTypes = testing::Types<float, double>;
TYPED_TEST_SUITE(ProcessMatchesVst24, SampleTypes);

TYPED_TEST(ProcessMatchesVst24, BitForBitWithTheSameChangesAtTheSameFrames) {
  using Sample = TypeParam;
  const auto signal = zeft::reference::MusicMix(48000 * 3, 48000.0);
  std::vector<Sample> left(signal.left.begin(), signal.left.end());
  std::vector<Sample> right(signal.right.begin(), signal.right.end());
  const std::size_t frames = left.size();
  std::vector<Sample> vst3Left(frames), vst3Right(frames), vst2Left(frames), vst2Right(frames);

  Vst3Instance vst3;
  vst3.Start(sizeof(Sample) == 8 ? kSample64 : kSample32);
  Vst24 vst2;
  ParameterChangeList changes(5, 4);
  std::size_t at = 0;
  for (int block = 0; at < frames; ++block) {
    changes.clear();
    // VST 2.4 is given each value between the parts of the block that its
    // point's frame splits.
    std::map<int, std::vector<Change>> byFrame;
    for (const Automation& a : kAutomation) {
      if (a.block != block) continue;
      Fill(changes, a.changes);
      for (const Change& c : a.changes) byFrame[c.offset].push_back(c);
    }
    const int n = static_cast<int>(
        std::min<std::size_t>(kBlockSizes[block % std::size(kBlockSizes)], frames - at));
    Sample* in[] = {&left[at], &right[at]};
    Sample* out3[] = {&vst3Left[at], &vst3Right[at]};
    ASSERT_EQ(vst3.Process(in, out3, n, &changes), kResultOk);
    int done = 0;
    for (auto point = byFrame.begin(); done < n;) {
      for (; point != byFrame.end() && point->first <= done; ++point) {
        for (const Change& c : point->second) {
          vst2.SetParameter(static_cast<VstInt32>(c.id), static_cast<float>(c.value));
        }
      }
      const int next = point == byFrame.end() ? n : std::min(point->first, n);
      Sample* partIn[] = {&left[at + done], &right[at + done]};
      Sample* partOut[] = {&vst2Left[at + done], &vst2Right[at + done]};
      vst2.Process(partIn, partOut, next - done);
      done = next;
    }
    at += static_cast<std::size_t>(n);
  }
  EXPECT_TRUE(vst3Left == vst2Left);
  EXPECT_TRUE(vst3Right == vst2Right);
  EXPECT_NE(vst3Left, left);  // the settings compress: not a pass-through
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(vst3.controller->getParamNormalized(static_cast<ParamID>(i)), vst2.Parameter(i));
  }
}

// A block of no frames carries parameter changes only.
TEST(ProcessTest, ZeroFramesTakeTheChangesAndNothingElse) {
  Vst3Instance effect;
  effect.Start(kSample32);
  ParameterChangeList changes(5, 4);
  Fill(changes, {{1, 0, 0.5}, {4, 0, 1.0}});
  EXPECT_EQ(effect.Flush(&changes), kResultOk);
  EXPECT_EQ(effect.controller->getParamNormalized(1), 0.5);
  EXPECT_EQ(effect.controller->getParamNormalized(4), 1.0);
  float nothing = 0.0f;
  float* channels[] = {&nothing, &nothing};
  EXPECT_EQ(effect.Process(channels, channels, 0), kResultOk);
}

// Input silence flags change nothing, since the detectors run on through
// silence; the output's flags say which channels came out silent.
TEST(ProcessTest, SilenceFlagsOnTheInputChangeNothingAndTheOutputsAreFlagged) {
  constexpr int kFrames = 512;
  const auto music = zeft::reference::MusicMix(kFrames * 8, 48000.0);
  std::vector<std::vector<float>> outputs;
  std::vector<uint64> flags;
  for (const bool flagged : {false, true}) {
    Vst3Instance effect;
    effect.Start(kSample32);
    std::vector<float> left(kFrames), right(kFrames), outLeft(kFrames), outRight(kFrames);
    float* in[] = {left.data(), right.data()};
    float* out[] = {outLeft.data(), outRight.data()};
    std::vector<float> all;
    // 8 blocks of music, then 3 seconds of silence, enough for the gain to
    // recover and the silence to pass through untouched.
    for (int block = 0; block < 8 + 280; ++block) {
      const bool silent = block >= 8;
      for (int i = 0; i < kFrames; ++i) {
        const std::size_t at = static_cast<std::size_t>(block % 8 * kFrames + i);
        left[static_cast<std::size_t>(i)] = silent ? 0.0f : static_cast<float>(music.left[at]);
        right[static_cast<std::size_t>(i)] = silent ? 0.0f : static_cast<float>(music.right[at]);
      }
      uint64 outSilence = 99;
      ASSERT_EQ(effect.Process(in, out, kFrames, nullptr, flagged && silent ? 3 : 0, &outSilence),
                kResultOk);
      const bool leftSilent = std::all_of(outLeft.begin(), outLeft.end(), [](float s) { return s == 0; });
      const bool rightSilent =
          std::all_of(outRight.begin(), outRight.end(), [](float s) { return s == 0; });
      EXPECT_EQ(outSilence, (leftSilent ? 1u : 0u) | (rightSilent ? 2u : 0u)) << block;
      if (flagged) flags.push_back(outSilence);
      all.insert(all.end(), outLeft.begin(), outLeft.end());
      all.insert(all.end(), outRight.begin(), outRight.end());
    }
    outputs.push_back(all);
  }
  EXPECT_TRUE(outputs[0] == outputs[1]);
  EXPECT_EQ(flags.front(), 0u);  // music
  EXPECT_EQ(flags.back(), 3u);   // long after the music, silence comes out silent
}

TEST(ProcessTest, RefusesBlocksWithoutTwoChannelsAndProcessesNothingInactive) {
  Vst3Instance effect;
  std::vector<float> samples(64);
  float* stereo[] = {samples.data(), samples.data()};
  EXPECT_EQ(effect.Process(stereo, stereo, 64), kNotInitialized);
  effect.Start(kSample32);
  AudioBusBuffers in{}, out{};
  in.numChannels = 1;
  out.numChannels = 2;
  in.channelBuffers32 = out.channelBuffers32 = stereo;
  ProcessData data{};
  data.symbolicSampleSize = kSample32;
  data.numSamples = 64;
  data.numInputs = data.numOutputs = 1;
  data.inputs = &in;
  data.outputs = &out;
  EXPECT_EQ(effect.processor->process(data), kInvalidArgument);
  in.numChannels = 2;
  data.numInputs = 0;
  EXPECT_EQ(effect.processor->process(data), kInvalidArgument);
  data.numInputs = 1;
  float* missing[] = {samples.data(), nullptr};
  in.channelBuffers32 = missing;
  EXPECT_EQ(effect.processor->process(data), kInvalidArgument);
  in.channelBuffers32 = stereo;
  data.symbolicSampleSize = kSample64;  // 32-bit buffers named as 64-bit ones are not read as such
  out.channelBuffers64 = nullptr;
  EXPECT_EQ(effect.processor->process(data), kInvalidArgument);
}

// A host may switch a bus off. With the input off the effect hears silence
// and writes its output, as an instance given silence does; with the output
// off nothing is written and the call succeeds.
TEST(ProcessTest, ABusSwitchedOffIsSilenceInOrNothingOut) {
  constexpr int kFrames = 700;  // more than one set-up block of silence
  Vst3Instance effect;
  effect.Start(kSample32, 48000.0, 256);
  Vst3Instance reference;
  reference.Start(kSample32, 48000.0, 256);
  std::vector<float> zeros(kFrames), expected(kFrames), written(kFrames, 0.5f);
  float* silence[] = {zeros.data(), zeros.data()};
  float* referenceOut[] = {expected.data(), expected.data()};
  ASSERT_EQ(reference.Process(silence, referenceOut, kFrames), kResultOk);

  ASSERT_EQ(effect.component->activateBus(kAudio, kInput, 0, 0), kResultOk);
  AudioBusBuffers out{};
  out.numChannels = 2;
  float* outputs[] = {written.data(), written.data()};
  out.channelBuffers32 = outputs;
  ProcessData data{};
  data.symbolicSampleSize = kSample32;
  data.numSamples = kFrames;
  data.numOutputs = 1;
  data.outputs = &out;
  EXPECT_EQ(effect.processor->process(data), kResultOk);
  EXPECT_EQ(written, expected);

  ASSERT_EQ(effect.component->activateBus(kAudio, kOutput, 0, 0), kResultOk);
  std::fill(written.begin(), written.end(), 0.5f);
  data.numOutputs = 0;
  data.outputs = nullptr;
  EXPECT_EQ(effect.processor->process(data), kResultOk);
  EXPECT_EQ(written, std::vector<float>(kFrames, 0.5f));
}

// The controller is the processor: a value set on it is the parameter's and
// the state's at once, running or not, since hosts save the component's
// state right after they set the controller (the sound takes it at the
// next block).
TEST(ProcessTest, ControllerValuesApplyAtOnceAndAreInTheState) {
  Vst3Instance effect;
  Vst24 vst2;
  EXPECT_EQ(effect.controller->setParamNormalized(1, 0.3), kResultOk);
  EXPECT_FLOAT_EQ(static_cast<float>(effect.controller->getParamNormalized(1)), 0.3f);
  effect.Start(kSample32);
  EXPECT_EQ(effect.controller->setParamNormalized(1, 0.6), kResultOk);
  EXPECT_FLOAT_EQ(static_cast<float>(effect.controller->getParamNormalized(1)), 0.6f);
  vst2.SetParameter(1, 0.6f);
  EXPECT_EQ(effect.State(), vst2.Chunk());
  EXPECT_EQ(effect.controller->setParamNormalized(9, 0.5), kInvalidArgument);
}

// The effect behind the VST3 object.
TQuonEffect& EffectOf(Vst3Instance& instance) {
  auto* vst3 = static_cast<formats::Vst3Effect*>(instance.component);
  const auto* plugin = static_cast<CVeST*>(vst3->instance()->effect()->object);
  return static_cast<TQuonEffect&>(*plugin->runtime);
}

// The effect reads the block's transport as a VST 2.4 host gives it.
TEST(ProcessTest, TheEffectSeesTheBlocksTransportItAsksFor) {
  Vst3Instance effect;
  auto* requirements = Query<IProcessContextRequirements>(effect.component);
  ASSERT_NE(requirements, nullptr);
  const uint32 wanted = requirements->getProcessContextRequirements();
  for (const uint32 flag : {IProcessContextRequirements::kNeedTempo,
                            IProcessContextRequirements::kNeedTimeSignature,
                            IProcessContextRequirements::kNeedTransportState}) {
    EXPECT_EQ(wanted & flag, flag);
  }
  requirements->release();

  effect.Start(kSample32);
  ProcessContext context{};
  context.state = ProcessContext::kPlaying | ProcessContext::kTempoValid |
                  ProcessContext::kTimeSigValid | ProcessContext::kProjectTimeMusicValid;
  context.sampleRate = 48000.0;
  context.tempo = 90.0;
  context.timeSigNumerator = 3;
  context.timeSigDenominator = 4;
  context.projectTimeMusic = 12.5;
  std::vector<float> samples(64);
  float* channels[] = {samples.data(), samples.data()};
  ASSERT_EQ(effect.Process(channels, channels, 64, nullptr, 0, nullptr, &context), kResultOk);
  const TLevelerTransport& seen = EffectOf(effect).transport;
  EXPECT_EQ(seen.transportTempo, 90.0);
  EXPECT_EQ(seen.timeSigNumerator, 3.0);
  EXPECT_EQ(seen.timeSigDenominator, 4.0);
  EXPECT_EQ(seen.playing, 1.0);
  EXPECT_EQ(seen.recording, 0.0);
  EXPECT_EQ(seen.ppqPos, 12.5);
}

// The state is the VST 2.4 chunk: a preset moves either way between the
// builds, and a save, restore and save gives the same bytes.
TEST(StateTest, IsTheVst24ChunkAndMovesBothWays) {
  Vst24 vst2;
  Vst3Instance vst3;
  const float settings[] = {0.7f, 0.55f, 0.4f, 0.6f, 1.0f};
  for (int i = 0; i < 5; ++i) {
    vst2.SetParameter(i, settings[i]);
    vst3.controller->setParamNormalized(static_cast<ParamID>(i), settings[i]);
  }
  const std::vector<std::uint8_t> saved = vst3.State();
  ASSERT_EQ(saved.size(), 260u);
  EXPECT_EQ(saved, vst2.Chunk());

  Vst3Instance restored;
  ASSERT_EQ(restored.Restore(saved), kResultOk);
  EXPECT_EQ(restored.State(), saved);

  Vst24 fromVst3;
  fromVst3.Restore(saved);
  Vst24 other;
  other.SetParameter(1, 0.9f);
  other.SetParameter(4, 0.0f);
  Vst3Instance fromVst2;
  ASSERT_EQ(fromVst2.Restore(other.Chunk()), kResultOk);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(fromVst3.Parameter(i), settings[i]) << i;
    EXPECT_EQ(fromVst2.controller->getParamNormalized(static_cast<ParamID>(i)), other.Parameter(i))
        << i;
  }
  EXPECT_EQ(fromVst2.Display(4, fromVst2.controller->getParamNormalized(4)), "Flat");
}

// Hosts restore while blocks run (Ardour does when it loads a session): no
// restore may initialise again what the audio thread uses, as a first
// restore in an instance's life otherwise would, clearing the filters'
// states under the running audio. The detector's filter shows it.
TEST(StateTest, ARestoreWhileProcessingLeavesTheRunningFiltersAlone) {
  Vst3Instance effect;
  effect.Start(kSample32);
  const auto music = zeft::reference::MusicMix(4096, 48000.0);
  std::vector<float> left(music.left.begin(), music.left.end());
  std::vector<float> right(music.right.begin(), music.right.end());
  float* channels[] = {left.data(), right.data()};
  ASSERT_EQ(effect.Process(channels, channels, 4096), kResultOk);
  const double running = EffectOf(effect).state.detLowState;
  ASSERT_NE(running, 0.0);
  Vst24 other;
  other.SetParameter(1, 0.4f);
  ASSERT_EQ(effect.Restore(other.Chunk()), kResultOk);
  EXPECT_FLOAT_EQ(static_cast<float>(effect.controller->getParamNormalized(1)), 0.4f);
  EXPECT_EQ(EffectOf(effect).state.detLowState, running);
}

TEST(StateTest, TheControllerTakesTheComponentsStateAndAnEmptyStreamIsRefused) {
  Vst24 vst2;
  vst2.SetParameter(0, 0.8f);
  Vst3Instance effect;
  MemoryStream stream(vst2.Chunk());
  EXPECT_EQ(effect.controller->setComponentState(&stream), kResultOk);
  EXPECT_FLOAT_EQ(static_cast<float>(effect.controller->getParamNormalized(0)), 0.8f);
  MemoryStream empty;
  EXPECT_EQ(effect.component->setState(&empty), kResultFalse);
  EXPECT_EQ(effect.component->setState(nullptr), kResultFalse);
  EXPECT_FLOAT_EQ(static_cast<float>(effect.controller->getParamNormalized(0)), 0.8f);
}

}  // namespace
