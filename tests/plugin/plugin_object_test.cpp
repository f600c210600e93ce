// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in as a host sees it: entry, descriptor, dispatcher answers,
// MIDI ring and teardown.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#if defined(__SSE2__)
#include <xmmintrin.h>
#endif

#include "plugin/cvest.h"
#include "plugin/zeft_plugin.h"
#include "reference/reference_leveler.h"
#include "support/fake_host.h"

namespace {

// Drives a plug-in from CreateZeftPlugin the way a host does, through its AEffect descriptor and
// dispatcher, while a FakeHost records the callbacks. Dispatch fills in default arguments for the
// dispatcher. The PluginTest fixture creates one effect per test and closes it in TearDown, and
// plugin() reaches the CVeST behind effect->object to read its MIDI ring directly. Parameterised
// suites check fixed dispatcher answers and effCanDo strings. Other tests cover the descriptor
// fields, name texts, MIDI filtering, ring overrun, independent instances, a refused entry and
// arbitrary opcodes, and, where SSE2 is available, denormal handling checked against a reference
// leveler.
VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                   void* ptr = nullptr, float opt = 0.0f) {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

class PluginTest : public testing::Test {
 protected:
  void SetUp() override {
    effect = CreateZeftPlugin(host.callback());
    ASSERT_NE(effect, nullptr);
  }
  void TearDown() override {
    // Guarded because SetUp stops at its assertion if creation failed, leaving effect null.
    if (effect != nullptr) Dispatch(effect, effClose);
  }
  // Used to read the MIDI ring directly with ReadMidiEvent, bypassing the host services.
  CVeST& plugin() { return *static_cast<CVeST*>(effect->object); }

  FakeHost host;
  AEffect* effect = nullptr;
};

TEST_F(PluginTest, DescriptorAnnouncesTheEffect) {
  EXPECT_EQ(effect->magic, kEffectMagic);
  EXPECT_EQ(effect->flags, effFlagsHasEditor | effFlagsCanReplacing | effFlagsProgramChunks |
                               effFlagsCanDoubleReplacing);
  EXPECT_EQ(effect->numPrograms, 1);
  EXPECT_EQ(effect->numParams, 5);
  EXPECT_EQ(effect->numInputs, 2);
  EXPECT_EQ(effect->numOutputs, 2);
  // The four letters are packed high byte first, so 'Z' lands in bits 24 to 31.
  EXPECT_EQ(effect->uniqueID, ('Z' << 24) | ('E' << 16) | ('F' << 8) | 'T');
  EXPECT_EQ(effect->version, 1);
  EXPECT_EQ(effect->initialDelay, 0);
}

// An opcode paired with the value the dispatcher must return when every other argument is zero.
struct Answer {
  VstInt32 opcode;
  VstIntPtr expected;
};

class DispatcherAnswerTest : public PluginTest, public testing::WithParamInterface<Answer> {};

TEST_P(DispatcherAnswerTest, AnswersAsAVst24Effect) {
  EXPECT_EQ(Dispatch(effect, GetParam().opcode), GetParam().expected);
}

// The version answer 2400 stands for VST 2.4; the category stays unknown until a runtime calls
// SetIsSynth.
INSTANTIATE_TEST_SUITE_P(Opcodes, DispatcherAnswerTest,
                         testing::Values(Answer{effGetVstVersion, 2400},
                                         Answer{effGetPlugCategory, kPlugCategUnknown},
                                         Answer{effGetTailSize, 0}, Answer{effSetBypass, 0},
                                         Answer{effGetVendorVersion, 1000},
                                         Answer{effGetProgram, 0}));

TEST_F(PluginTest, EveryParameterIsAutomatable) {
  // Covers every index from 0 to numParams - 1, which is five parameters.
  for (VstInt32 index = 0; index < effect->numParams; ++index) {
    EXPECT_EQ(Dispatch(effect, effCanBeAutomated, index), 1);
  }
}

TEST_F(PluginTest, DescriptionTexts) {
  char text[256];
  Dispatch(effect, effGetEffectName, 0, 0, text);
  EXPECT_STREQ(text, "ZEFT");
  Dispatch(effect, effGetVendorString, 0, 0, text);
  EXPECT_STREQ(text, "Halvorn");
  Dispatch(effect, effGetProductString, 0, 0, text);
  EXPECT_STREQ(text, "ZEFT");
  Dispatch(effect, effGetProgramName, 0, 0, text);
  EXPECT_STREQ(text, "ZEFT");
  // Renaming the only program changes what effGetProgramName returns afterwards.
  char renamed[] = "Vocals";
  Dispatch(effect, effSetProgramName, 0, 0, renamed);
  Dispatch(effect, effGetProgramName, 0, 0, text);
  EXPECT_STREQ(text, "Vocals");
}

struct CanDoCase {
  std::string text;
  VstIntPtr expected;
};

class CanDoTest : public PluginTest, public testing::WithParamInterface<CanDoCase> {};

// Matching is exact: the plural form, a trailing space and the empty string are all refused with
// -1.
TEST_P(CanDoTest, OnlyReceivingMidiIsClaimed) {
  // The expected text is copied into a mutable, NUL-terminated buffer because effCanDo receives it
  // through a plain pointer.
  std::vector<char> text(GetParam().text.begin(), GetParam().text.end());
  text.push_back(0);
  EXPECT_EQ(Dispatch(effect, effCanDo, 0, 0, text.data()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, CanDoTest,
                         testing::Values(CanDoCase{"receiveVstMidiEvent", 1},
                                         CanDoCase{"receiveVstTimeInfo", -1},
                                         CanDoCase{"bypass", -1}, CanDoCase{"sendVstMidiEvent", -1},
                                         CanDoCase{"", -1}, CanDoCase{"receiveVstMidiEvents", -1},
                                         CanDoCase{"receiveVstMidiEvent ", -1}));

TEST_F(PluginTest, EditorRectangleIsAnsweredAndItsWindowNotYet) {
  ERect* rect = nullptr;
  // The dispatcher writes a pointer to its rectangle through ptr. Its 400 by 360 extent matches
  // what VeST_GetEditorSize reports.
  EXPECT_EQ(Dispatch(effect, effEditGetRect, 0, 0, &rect), 1);
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->right - rect->left, 400);
  EXPECT_EQ(rect->bottom - rect->top, 360);
}

TEST_F(PluginTest, ResumeAsksTheHostForMidi) {
  // A value of 1 with effMainsChanged resumes the effect, and resuming must ask the host for MIDI
  // exactly once.
  Dispatch(effect, effMainsChanged, 0, 1);
  EXPECT_EQ(host.CallsOf(audioMasterWantMidi).size(), 1u);
}

// Builds a note-on (status 0x90) for the given key at velocity 100.
VstMidiEvent NoteOn(VstInt32 delta, char key) {
  VstMidiEvent event{};
  event.type = kVstMidiType;
  event.byteSize = sizeof(VstMidiEvent);
  event.deltaFrames = delta;
  event.midiData[0] = static_cast<char>(0x90);
  event.midiData[1] = key;
  event.midiData[2] = 100;
  return event;
}

VstIntPtr SendEvents(AEffect* effect, std::vector<VstEvent*> list) {
  // Storage is sized as the header plus one pointer per event, so lists longer than the struct's
  // declared events array still fit.
  std::vector<char> storage(sizeof(VstEvents) + list.size() * sizeof(VstEvent*));
  auto* events = reinterpret_cast<VstEvents*>(storage.data());
  events->numEvents = static_cast<VstInt32>(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) events->events[i] = list[i];
  return Dispatch(effect, effProcessEvents, 0, 0, events);
}

// A SysEx event sent alongside a note is dropped, so only the note can be read back.
TEST_F(PluginTest, ProcessEventsKeepsOnlyMidiEvents) {
  VstMidiEvent note = NoteOn(5, 60);
  VstMidiSysexEvent sysex{};
  sysex.type = kVstSysExType;
  sysex.byteSize = sizeof sysex;
  EXPECT_EQ(SendEvents(effect, {reinterpret_cast<VstEvent*>(&note),
                                reinterpret_cast<VstEvent*>(&sysex)}),
            1);
  VstMidiEvent read{};
  ASSERT_TRUE(plugin().ReadMidiEvent(read));
  EXPECT_EQ(read.deltaFrames, 5);
  EXPECT_FALSE(plugin().ReadMidiEvent(read));
  // An empty list is still answered with 1 and leaves the ring empty.
  EXPECT_EQ(SendEvents(effect, {}), 1);
  EXPECT_FALSE(plugin().ReadMidiEvent(read));
}

// After 1001 events arrive in one call, only the last one, with delta 1000, is still readable.
TEST_F(PluginTest, RingOverrunLeavesOnlyTheNewestEventUnread) {
  std::vector<VstMidiEvent> notes;
  for (int i = 0; i < 1001; ++i) notes.push_back(NoteOn(i, 60));
  std::vector<VstEvent*> list;
  for (VstMidiEvent& note : notes) list.push_back(reinterpret_cast<VstEvent*>(&note));
  SendEvents(effect, list);
  VstMidiEvent read{};
  ASSERT_TRUE(plugin().ReadMidiEvent(read));
  EXPECT_EQ(read.deltaFrames, 1000);
  EXPECT_FALSE(plugin().ReadMidiEvent(read));
}

// Each entry call yields its own descriptor and object: setting parameter 1 on the first leaves it
// at 0.0 on the second.
TEST_F(PluginTest, TwoEntryCallsMakeIndependentInstances) {
  AEffect* second = CreateZeftPlugin(host.callback());
  ASSERT_NE(second, nullptr);
  EXPECT_NE(second, effect);
  EXPECT_NE(second->object, effect->object);
  effect->setParameter(effect, 1, 1.0f);
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 1), 1.0f);
  EXPECT_FLOAT_EQ(second->getParameter(second, 1), 0.0f);
  // The fixture closes only its own effect, so the second one is closed here.
  Dispatch(second, effClose);
}

// A host that reports version 0, or a null callback, gets no effect at all.
TEST(PluginEntry, HostWithoutVersionGetsNothing) {
  FakeHost host;
  host.version = 0;
  EXPECT_EQ(CreateZeftPlugin(host.callback()), nullptr);
  EXPECT_EQ(CreateZeftPlugin(nullptr), nullptr);
}

// A host may send any opcode with any argument; none may crash the plug-in.
TEST_F(PluginTest, SurvivesEveryOpcodeWithNullAndOddArguments) {
  Dispatch(effect, effOpen);
  for (VstInt32 opcode = 0; opcode <= 90; ++opcode) {
    // effClose is left to TearDown, and effEditOpen and effProcessEvents are left out of this
    // sweep.
    if (opcode == effClose || opcode == effEditOpen || opcode == effProcessEvents) continue;
    Dispatch(effect, opcode, 0, 0, nullptr, 0.0f);
    Dispatch(effect, opcode, -1, -1, nullptr, -1.0f);
    // Extreme index, value and opt arguments, with a null pointer, for each remaining opcode.
    Dispatch(effect, opcode, 100000, 1 << 30, nullptr, 1e30f);
  }
  char text[512] = {};
  // Index 5 is one past the last of the five parameters. For each bad index the texts stay empty,
  // setParameter is ignored and getParameter gives 0.
  for (VstInt32 index : {-1, 5, 1000000}) {
    Dispatch(effect, effGetParamName, index, 0, text);
    Dispatch(effect, effGetParamDisplay, index, 0, text);
    Dispatch(effect, effGetParamLabel, index, 0, text);
    EXPECT_STREQ(text, "");
    effect->setParameter(effect, index, 0.5f);
    EXPECT_EQ(effect->getParameter(effect, index), 0.0f);
  }
}

}  // namespace

#if defined(__SSE2__)
// Denormal input costs many times the normal price unless the processor
// takes it as zero while the plug-in processes; the host's thread keeps
// its own mode.
TEST_F(PluginTest, DenormalInputComesOutAsZeroAndTheThreadKeepsItsMode) {
  // Sample rate, block size and resume are set up before the plug-in is asked to process.
  Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
  Dispatch(effect, effSetBlockSize, 0, 64);
  Dispatch(effect, effMainsChanged, 0, 1);
  // 1e-310 lies in the double denormal range. The outputs start at 1.0 so that zeros prove the
  // plug-in wrote them.
  std::vector<double> left(64, 1e-310), right(64, -1e-310), outLeft(64, 1.0), outRight(64, 1.0);
  double* inputs[] = {left.data(), right.data()};
  double* outputs[] = {outLeft.data(), outRight.data()};
  // MXCSR is read before and after processing so the test can check that the host thread gets its
  // own mode back.
  const unsigned mode = _mm_getcsr();
  effect->processDoubleReplacing(effect, inputs, outputs, 64);
  EXPECT_EQ(_mm_getcsr(), mode);
  for (int i = 0; i < 64; ++i) {
    EXPECT_EQ(outLeft[i], 0.0) << i;
    EXPECT_EQ(outRight[i], 0.0) << i;
  }
}

// Float samples in the float denormal range are ordinary doubles inside the
// effect; they must neither be taken as zero nor come out flushed.
TEST_F(PluginTest, FloatEntryPassesTinySamplesExactly) {
  // The reference leveler is set up like the plug-in, and the float outputs must match its outputs
  // bit for bit.
  zeft::reference::ReferenceLeveler model;
  model.Open();
  model.SetSampleRate(48000.0f);
  model.Resume();
  Dispatch(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
  Dispatch(effect, effSetBlockSize, 0, 256);
  Dispatch(effect, effMainsChanged, 0, 1);
  std::vector<float> left(256), right(256);
  for (int i = 0; i < 256; ++i) {
    // Samples alternate in sign and grow from 1e-40 at i = 0 to 2.56e-38 at i = 255, so they start
    // below the smallest normal float; the constant 3e-39 on the right is also denormal.
    left[i] = (i % 2 == 0 ? 1.0f : -1.0f) * 1e-40f * static_cast<float>(i + 1);
    right[i] = 3e-39f;
  }
  std::vector<float> outLeft(256), outRight(256), modelLeft(256), modelRight(256);
  float* inputs[] = {left.data(), right.data()};
  float* outputs[] = {outLeft.data(), outRight.data()};
  effect->processReplacing(effect, inputs, outputs, 256);
  const float* modelInputs[] = {left.data(), right.data()};
  float* modelOutputs[] = {modelLeft.data(), modelRight.data()};
  model.ProcessFloat(modelInputs, modelOutputs, 256);
  EXPECT_EQ(outLeft, modelLeft);
  EXPECT_EQ(outRight, modelRight);
  // Non-zero final samples show that tiny input was not flushed to zero.
  EXPECT_NE(outLeft[255], 0.0f);
  EXPECT_NE(outRight[255], 0.0f);
}
#endif
