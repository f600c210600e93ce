// SPDX-License-Identifier: GPL-3.0-or-later
// The state chunk as a host saves and restores it through the dispatcher.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "effect/quon_effect.h"
#include "plugin/bridge.h"
#include "plugin/cvest.h"
#include "reference/reference_leveler.h"
#include "support/fake_host.h"

namespace {

// Counts DoSlider and DoInit runs and then calls the base versions, so the effect behaves as
// before.
class CountingEffect : public TQuonEffect {
 public:
  void DoSlider() override {
    ++sliderRuns;
    TQuonEffect::DoSlider();
  }
  void DoInit() override {
    ++initRuns;
    TQuonEffect::DoInit();
  }
  int sliderRuns = 0;
  int initRuns = 0;
};

std::vector<unsigned char> Bytes(const std::vector<float>& values) {
  // The chunk stores raw floats in the machine's byte order; this builds the same bytes for
  // comparison.
  std::vector<unsigned char> bytes(values.size() * sizeof(float));
  std::memcpy(bytes.data(), values.data(), bytes.size());
  return bytes;
}

class ChunkTest : public testing::Test {
 protected:
  void SetUp() override {
    counting = new CountingEffect;
    // The plug-in takes the effect object; the fixture keeps a raw pointer to it only to read
    // sliders and counters.
    effect = CreatePlugin(counting, host.callback());
    ASSERT_NE(effect, nullptr);
    Dispatch(effOpen);
  }
  void TearDown() override { Dispatch(effClose); }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr) {
    return effect->dispatcher(effect, opcode, index, value, ptr, 0.0f);
  }
  // Copies the bytes out of the plug-in's buffer. A size of 0 gives an empty vector without
  // dereferencing the pointer. Index 1 asks for a program chunk instead of a bank chunk.
  std::vector<unsigned char> Save(VstInt32 index = 0) {
    void* data = nullptr;
    const auto size = static_cast<std::size_t>(Dispatch(effGetChunk, index, 0, &data));
    const auto* bytes = static_cast<const unsigned char*>(data);
    return size == 0 ? std::vector<unsigned char>{} : std::vector<unsigned char>(bytes, bytes + size);
  }
  // Takes the bytes by value, so the plug-in always reads a test-owned copy and never its own
  // buffer.
  VstIntPtr Restore(std::vector<unsigned char> bytes) {
    return Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data());
  }
  double Slider(int n) { return counting->SliderValues[n]; }

  FakeHost host;
  CountingEffect* counting = nullptr;
  AEffect* effect = nullptr;
};

TEST_F(ChunkTest, FreshInstanceSavesMarkerThenTheSixtyFourSliders) {
  const std::vector<unsigned char> chunk = Save();
  // 4 + 64 * 4 = 260 bytes.
  ASSERT_EQ(chunk.size(), 260u);
  EXPECT_EQ(std::vector<unsigned char>(chunk.begin(), chunk.begin() + 4),
            (std::vector<unsigned char>{0x00, 0x00, 0x7A, 0xC4}));
  std::vector<float> expected(65, 0.0f);
  expected[0] = -1000.0f;
  expected[1] = 0.0f;
  expected[2] = 0.0f;
  expected[3] = 5.0f;
  expected[4] = 10.0f;
  expected[5] = 1.0f;
  EXPECT_EQ(chunk, Bytes(expected));
  EXPECT_EQ(Save(1), chunk);  // a program chunk is the same
}

TEST_F(ChunkTest, RestoreBringsBackEverySavedControl) {
  const float hostValues[5] = {0.33f, 0.71f, 0.2f, 0.45f, 1.0f};
  // Parameter i drives slider i + 1.
  for (int i = 0; i < 5; ++i) effect->setParameter(effect, i, hostValues[i]);
  const std::vector<unsigned char> saved = Save();
  const std::vector<double> before = {Slider(1), Slider(2), Slider(3), Slider(4), Slider(5)};
  for (int i = 0; i < 5; ++i) effect->setParameter(effect, i, 0.5f);
  counting->sliderRuns = 0;
  EXPECT_EQ(Restore(saved), 260);
  for (int n = 1; n <= 5; ++n) {
    // The chunk holds floats, so each slider comes back as its value rounded to float: 3.3 returns
    // as 3.299999952316284.
    EXPECT_EQ(Slider(n), static_cast<double>(static_cast<float>(before[n - 1]))) << n;
  }
  EXPECT_EQ(Slider(1), 3.299999952316284);
  // One restore runs DoSlider exactly once, however many sliders change.
  EXPECT_EQ(counting->sliderRuns, 1);

  // The settings follow the restored values, as an independent model has them.
  zeft::reference::ReferenceLeveler model;
  std::vector<float> values(64);
  // Skips the 4-byte marker; 64 floats make 256 bytes.
  std::memcpy(values.data(), saved.data() + 4, 256);
  model.RestoreSliders(values.data(), 64);
  EXPECT_EQ(counting->controls.drive, model.Vars().drive);
  EXPECT_EQ(counting->controls.makeupGain, model.Vars().makeupGain);
  EXPECT_EQ(counting->controls.slowExponent, model.Vars().slowExponent);
  EXPECT_EQ(counting->controls.coloration, model.Vars().coloration);
  char text[16];
  Dispatch(effGetParamDisplay, 4, 0, text);
  EXPECT_STREQ(text, "Fat 2");
  // A restore followed by a save gives identical bytes.
  EXPECT_EQ(Save(), saved);
}

TEST_F(ChunkTest, TrailingBytesAreIgnored) {
  effect->setParameter(effect, 1, 0.7f);
  std::vector<unsigned char> saved = Save();
  effect->setParameter(effect, 1, 0.1f);
  saved.push_back(0xAB);
  saved.push_back(0xCD);
  // The return value counts all 262 bytes, though only the first 260 are read.
  EXPECT_EQ(Restore(saved), 262);
  EXPECT_EQ(Slider(2), static_cast<double>(7.0f));
}

TEST_F(ChunkTest, ChunksThatAreNotOursChangeNothing) {
  effect->setParameter(effect, 0, 0.4f);
  counting->sliderRuns = 0;
  counting->initRuns = 0;
  // Refused in turn: no bytes, 3 bytes (shorter than the marker), a marker of 0, and a NaN marker.
  const std::vector<float> wrongMarker = {0.0f, 9.0f, 9.0f};
  for (const std::vector<unsigned char>& chunk :
       {std::vector<unsigned char>{}, std::vector<unsigned char>{0x00, 0x00, 0x7A},
        Bytes(wrongMarker), Bytes({std::numeric_limits<float>::quiet_NaN(), 2.0f})}) {
    EXPECT_EQ(Restore(chunk), 0);  // refused
  }
  // Slider 1 still holds 4.0 from setParameter(0, 0.4).
  EXPECT_EQ(Slider(1), 4.0);
  EXPECT_EQ(counting->sliderRuns, 0);
  EXPECT_EQ(counting->initRuns, 0);
}

TEST_F(ChunkTest, MarkerAloneRunsTheHooksAndKeepsEverySlider) {
  effect->setParameter(effect, 1, 0.3f);
  EXPECT_EQ(Restore(Bytes({-1000.0f})), 4);
  EXPECT_EQ(counting->initRuns, 1);
  // sliderRuns was not reset after setParameter at the start, so 2 counts runs since open, not
  // only the restore's.
  EXPECT_EQ(counting->sliderRuns, 2);
  EXPECT_EQ(Slider(2), 3.0);
  EXPECT_EQ(Slider(3), 5.0);
  Restore(Bytes({-1000.0f}));
  EXPECT_EQ(counting->initRuns, 1);  // only the first restore initialises
}

TEST_F(ChunkTest, ShortChunkRestoresTheSlidersItHolds) {
  // 3 floats make 12 bytes: sliders 1 and 2 are taken, and sliders 3 to 5 keep their defaults 5,
  // 10 and 1.
  EXPECT_EQ(Restore(Bytes({-1000.0f, 2.5f, 7.0f})), 12);
  EXPECT_EQ(Slider(1), 2.5);
  EXPECT_EQ(Slider(2), 7.0);
  EXPECT_EQ(Slider(3), 5.0);
  EXPECT_EQ(Slider(4), 10.0);
  EXPECT_EQ(Slider(5), 1.0);
}

TEST_F(ChunkTest, NonFiniteValuesLeaveTheirSlidersAsTheyWere) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // 6 floats make 24 bytes. The NaN and -inf slots are skipped, so sliders 1 and 3 keep their
  // defaults 0 and 5.
  EXPECT_EQ(Restore(Bytes({-1000.0f, nan, 6.0f, -inf, 2.0f, 1.5f})), 24);
  EXPECT_EQ(Slider(1), 0.0);
  EXPECT_EQ(Slider(2), 6.0);
  EXPECT_EQ(Slider(3), 5.0);
  EXPECT_EQ(Slider(4), 2.0);
  EXPECT_EQ(Slider(5), 1.5);  // out of range values are taken as they are
}

TEST_F(ChunkTest, NegativeByteCountIsAnEmptyChunk) {
  std::vector<unsigned char> chunk = Bytes({-1000.0f, 9.0f});
  counting->sliderRuns = 0;
  // A size of -8 is taken as zero bytes, so the chunk is refused with 0 and DoSlider does not run.
  EXPECT_EQ(Dispatch(effSetChunk, 0, -8, chunk.data()), 0);
  EXPECT_EQ(Slider(1), 0.0);
  EXPECT_EQ(counting->sliderRuns, 0);
}

TEST_F(ChunkTest, SavedChunkStaysValidUntilTheNextChunkCall) {
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
  const std::vector<unsigned char> copy(static_cast<unsigned char*>(data),
                                        static_cast<unsigned char*>(data) + size);
  // Neither a parameter change nor effMainsChanged may rewrite the buffer handed out by
  // effGetChunk.
  effect->setParameter(effect, 0, 1.0f);
  Dispatch(effMainsChanged, 0, 1);
  EXPECT_EQ(std::memcmp(data, copy.data(), copy.size()), 0);
}

// Hosts may hand back the very pointer the last save gave them (an undo of
// a preset change, say), which points into the plug-in's own state buffer.
TEST_F(ChunkTest, TheSavedPointerItselfRestores) {
  effect->setParameter(effect, 1, 0.7f);
  effect->setParameter(effect, 4, 1.0f);
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
  effect->setParameter(effect, 1, 0.2f);
  effect->setParameter(effect, 4, 0.0f);
  counting->sliderRuns = 0;
  // Source and destination are the same memory, yet all 260 bytes are counted and sliders 2 and 5
  // return to 7 and 2.
  EXPECT_EQ(Dispatch(effSetChunk, 0, size, data), 260);
  EXPECT_EQ(Slider(2), static_cast<double>(7.0f));
  EXPECT_EQ(Slider(5), 2.0);
  EXPECT_EQ(counting->sliderRuns, 1);
}

// Both instances share one FakeHost, and neither is sent effOpen before the transfer.
TEST(ChunkAcrossInstances, StateSavedByOneRestoresInAnother) {
  FakeHost host;
  AEffect* first = CreatePlugin(new TQuonEffect, host.callback());
  AEffect* second = CreatePlugin(new TQuonEffect, host.callback());
  for (int i = 0; i < 5; ++i) first->setParameter(first, i, 0.15f * static_cast<float>(i + 1));
  void* data = nullptr;
  const VstIntPtr size = first->dispatcher(first, effGetChunk, 0, 0, &data, 0.0f);
  second->dispatcher(second, effSetChunk, 0, size, data, 0.0f);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(second->getParameter(second, i), first->getParameter(first, i)) << i;
  }
  first->dispatcher(first, effClose, 0, 0, nullptr, 0.0f);
  second->dispatcher(second, effClose, 0, 0, nullptr, 0.0f);
}

}  // namespace
