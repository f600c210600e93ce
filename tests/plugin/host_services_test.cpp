// SPDX-License-Identifier: GPL-3.0-or-later
// The services the runtime calls on its host: neutral results without a
// host, transport, automation and MIDI against a fake host.
#include <gtest/gtest.h>

#include "gui/vest_editor.h"
#include "plugin/cvest.h"
#include "plugin/host_services.h"
#include "plugin/zeft_plugin.h"
#include "support/fake_host.h"

namespace {

// Checks the VeST_ services a runtime uses to reach its host. Without a plug-in object, each one
// gives zero, false or null and leaves its output arguments as they were. The other tests go
// through a plug-in made by CreateZeftPlugin, backed by a FakeHost. The fixture fills that host's
// time information before each test and closes the effect afterwards. Tests check both the
// returned values and the calls the host recorded, because the value of each audioMasterGetTime
// request shows which flags the service asked for.
TEST(HostServicesWithoutHost, GiveNeutralResults) {
  CVeST* none = nullptr;
  // Each output starts at 7 so the checks below can see that nothing was written: four untouched
  // sevens sum to 28, and x stays 7.0.
  std::int32_t a = 7, b = 7, c = 7, d = 7;
  double x = 7.0;
  // Pre-filled so that the vendor and product queries without a plug-in can be seen to leave the
  // buffer as it was.
  char text[64] = "untouched";
  EXPECT_EQ(VeST_GetEffect(none), nullptr);
  EXPECT_EQ(VeST_GetRuntime(none), nullptr);
  EXPECT_EQ(VeST_GetNumInputs(none), 0);
  EXPECT_EQ(VeST_GetNumOutputs(none), 0);
  EXPECT_EQ(VeST_SetNumInputs(none, 2), 0);
  EXPECT_EQ(VeST_SetNumOutputs(none, 2), 0);
  EXPECT_EQ(VeST_SetUniqueID(none, 1), 0);
  EXPECT_EQ(VeST_SetProgramsAreChunks(none, true), 0);
  EXPECT_EQ(VeST_SetIsSynth(none, true), 0);
  EXPECT_EQ(VeST_SetInitialDelay(none, 64), 0);
  EXPECT_EQ(VeST_GetSampleRate(none), 0.0f);
  EXPECT_EQ(VeST_GetBlockSize(none), 0);
  EXPECT_EQ(VeST_GetTempo(none), 0.0);
  EXPECT_EQ(VeST_IsPlaying(none), 0);
  EXPECT_EQ(VeST_IsRecording(none), 0);
  EXPECT_EQ(VeST_GetPpqPos(none), 0.0);
  EXPECT_EQ(VeST_GetBarStartPos(none), 0.0);
  // The same variable is passed for all three outputs, since only the fact that it stays 7.0
  // matters here.
  EXPECT_EQ(VeST_GetTimeSignature(none, &x, &x, &x), 0);
  EXPECT_EQ(x, 7.0);
  EXPECT_EQ(VeST_SetParameterAutomated(none, 0, 0.5), 0);
  EXPECT_FALSE(VeST_UpdateDisplay(none));
  EXPECT_EQ(VeST_MasterIdle(none), 0);
  EXPECT_EQ(VeST_GetMasterVersion(none), 0);
  EXPECT_EQ(VeST_GetCurrentUniqueId(none), 0);
  EXPECT_EQ(VeST_GetHostVendorVersion(none), 0);
  EXPECT_EQ(VeST_GetHostLanguage(none), 0);
  EXPECT_FALSE(VeST_GetHostVendorString(none, text));
  EXPECT_FALSE(VeST_GetHostProductString(none, text));
  EXPECT_STREQ(text, "untouched");
  EXPECT_FALSE(VeST_SendMidi(none, 0, 144, 60, 100));
  EXPECT_FALSE(VeST_SendSysEx(none, 0, nullptr, 0));
  EXPECT_EQ(VeST_ReceiveMidi(none, &a, &b, &c, &d), 0);
  EXPECT_EQ(a + b + c + d, 28);
  EXPECT_EQ(VeST_CreateEditor(none, 400, 360), 0);
  EXPECT_EQ(VeST_GetEditorSize(none, &a, &b), 0);
  EXPECT_EQ(VeST_Redraw(none), 0);
}

// Gives each test a live plug-in and its CVeST, with the fake host holding a fixed transport.
class HostServicesTest : public testing::Test {
 protected:
  void SetUp() override {
    effect = CreateZeftPlugin(host.callback());
    ASSERT_NE(effect, nullptr);
    // The descriptor's object field carries the CVeST that every VeST_ service takes.
    plugin = static_cast<CVeST*>(effect->object);
    host.timeInfo.tempo = 96.0;
    host.timeInfo.ppqPos = 12.5;
    host.timeInfo.barStartPos = 12.0;
    host.timeInfo.timeSigNumerator = 3;
    host.timeInfo.timeSigDenominator = 4;
    // Tempo, time signature and position are marked valid, but playing and recording are not, so
    // the transport starts stopped.
    host.timeInfo.flags = kVstTempoValid | kVstTimeSigValid | kVstPpqPosValid;
  }
  // Each test's effect is closed through the dispatcher with effClose, as a host would close it.
  void TearDown() override { effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f); }

  FakeHost host;
  AEffect* effect = nullptr;
  CVeST* plugin = nullptr;
};

TEST_F(HostServicesTest, TransportReadsTheHostsTimeInformation) {
  double tempo = 0.0, numerator = 0.0, denominator = 0.0;
  // Returns 1 when the host answered, and hands back the tempo together with the signature, as
  // doubles.
  EXPECT_EQ(VeST_GetTimeSignature(plugin, &tempo, &numerator, &denominator), 1);
  EXPECT_EQ(tempo, 96.0);
  EXPECT_EQ(numerator, 3.0);
  EXPECT_EQ(denominator, 4.0);
  // The request names only the flags this service needs, here tempo and time signature.
  EXPECT_EQ(host.CallsOf(audioMasterGetTime).back().value, kVstTempoValid | kVstTimeSigValid);
  EXPECT_EQ(VeST_GetTempo(plugin), 96.0);
  EXPECT_EQ(VeST_GetPpqPos(plugin), 12.5);
  EXPECT_EQ(VeST_GetBarStartPos(plugin), 12.0);
  // Asked for, but the host's answer lacks the flag.
  EXPECT_EQ(VeST_IsPlaying(plugin), 0);
  // IsPlaying asks only for kVstTransportPlaying; the host's answer lacks that flag, so the result
  // above is 0.
  EXPECT_EQ(host.CallsOf(audioMasterGetTime).back().value, kVstTransportPlaying);
  host.timeInfo.flags |= kVstTransportPlaying | kVstTransportRecording;
  EXPECT_EQ(VeST_IsPlaying(plugin), 1);
  EXPECT_EQ(VeST_IsRecording(plugin), 1);
}

// A single VeST_GetTransport call fills every transport field from exactly one audioMasterGetTime
// request, instead of one request per getter.
TEST_F(HostServicesTest, TheTransportIsOneQuestion) {
  // Only recording is added, so the one answer must give playing 0 and recording 1.
  host.timeInfo.flags |= kVstTransportRecording;
  const std::size_t before = host.CallsOf(audioMasterGetTime).size();
  VeSTTransport transport;
  EXPECT_EQ(VeST_GetTransport(plugin, &transport), 1);
  ASSERT_EQ(host.CallsOf(audioMasterGetTime).size(), before + 1);
  // The one request asks for the union of the flags that the separate getters ask for.
  EXPECT_EQ(host.CallsOf(audioMasterGetTime).back().value,
            kVstTempoValid | kVstTimeSigValid | kVstTransportPlaying | kVstTransportRecording |
                kVstPpqPosValid);
  EXPECT_EQ(transport.tempo, 96.0);
  EXPECT_EQ(transport.numerator, 3.0);
  EXPECT_EQ(transport.denominator, 4.0);
  EXPECT_EQ(transport.playing, 0);
  EXPECT_EQ(transport.recording, 1);
  EXPECT_EQ(transport.ppqPos, 12.5);
  // With no plug-in the call returns 0.
  EXPECT_EQ(VeST_GetTransport(nullptr, &transport), 0);
}

TEST_F(HostServicesTest, TimeSignatureAsksEvenWithoutOutputs) {
  const std::size_t before = host.CallsOf(audioMasterGetTime).size();
  // Even with all three outputs null, the host is still asked and the call reports 1.
  EXPECT_EQ(VeST_GetTimeSignature(plugin, nullptr, nullptr, nullptr), 1);
  EXPECT_EQ(host.CallsOf(audioMasterGetTime).size(), before + 1);
}

TEST_F(HostServicesTest, WithoutTimeInformationTransportIsZero) {
  // The fake host now answers with no time information: the call returns 0, leaves tempo at 5.0,
  // and the other getters give zero.
  host.hasTimeInfo = false;
  double tempo = 5.0;
  EXPECT_EQ(VeST_GetTimeSignature(plugin, &tempo, nullptr, nullptr), 0);
  EXPECT_EQ(tempo, 5.0);
  EXPECT_EQ(VeST_GetTempo(plugin), 0.0);
  EXPECT_EQ(VeST_GetPpqPos(plugin), 0.0);
  EXPECT_EQ(VeST_IsPlaying(plugin), 0);
}

TEST_F(HostServicesTest, SetParameterAutomatedSetsThenReports) {
  // Earlier calls are cleared so that the single automation report can be counted exactly.
  host.calls.clear();
  EXPECT_EQ(VeST_SetParameterAutomated(plugin, 0, 0.25), 1);
  // The new value has reached the effect's parameter, and exactly one audioMasterAutomate call
  // reports index 0 with 0.25 in opt.
  EXPECT_FLOAT_EQ(effect->getParameter(effect, 0), 0.25f);
  const auto automated = host.CallsOf(audioMasterAutomate);
  ASSERT_EQ(automated.size(), 1u);
  EXPECT_EQ(automated[0].index, 0);
  EXPECT_EQ(automated[0].opt, 0.25f);
}

TEST_F(HostServicesTest, SetUpServicesReachTheDescriptor) {
  EXPECT_EQ(VeST_GetEffect(plugin), effect);
  EXPECT_EQ(VeST_SetInitialDelay(plugin, 64), 1);
  EXPECT_EQ(effect->initialDelay, 64);
  EXPECT_EQ(VeST_SetIsSynth(plugin, true), 1);
  // After SetIsSynth the category answer is kPlugCategSynth instead of the default
  // kPlugCategUnknown.
  EXPECT_EQ(effect->dispatcher(effect, effGetPlugCategory, 0, 0, nullptr, 0.0f), kPlugCategSynth);
  // Sample rate and block size are set through the dispatcher as a host sets them, and the getters
  // read back those values.
  effect->dispatcher(effect, effSetSampleRate, 0, 0, nullptr, 48000.0f);
  effect->dispatcher(effect, effSetBlockSize, 0, 256, nullptr, 0.0f);
  EXPECT_EQ(VeST_GetSampleRate(plugin), 48000.0f);
  EXPECT_EQ(VeST_GetBlockSize(plugin), 256);
  std::int32_t width = 0, height = 0;
  // The editor size, 400 by 360, is available before any editor window exists.
  EXPECT_EQ(VeST_GetEditorSize(plugin, &width, &height), 1);
  EXPECT_EQ(width, 400);
  EXPECT_EQ(height, 360);
  EXPECT_EQ(VeST_CreateEditor(plugin, 10, 10), 0);
}

TEST_F(HostServicesTest, SendsMidiAndSysExToTheHost) {
  // A note-on (status 144) at delta 7 reaches the host as one event of byteSize 32, with its
  // fourth data byte zero.
  EXPECT_TRUE(VeST_SendMidi(plugin, 7, 144, 60, 100));
  ASSERT_EQ(host.sentMidi.size(), 1u);
  EXPECT_EQ(host.sentMidi[0].byteSize, 32);
  EXPECT_EQ(host.sentMidi[0].deltaFrames, 7);
  EXPECT_EQ(static_cast<unsigned char>(host.sentMidi[0].midiData[0]), 144);
  EXPECT_EQ(host.sentMidi[0].midiData[3], 0);
  const unsigned char message[] = {0xF0, 0x7E, 0xF7};
  EXPECT_TRUE(VeST_SendSysEx(plugin, 3, message, 3));
  ASSERT_EQ(host.sentSysEx.size(), 1u);
  // The SysEx event is recorded with byteSize 48, and dumpBytes equals the 3-byte message length.
  EXPECT_EQ(host.sentSysEx[0].byteSize, 48);
  EXPECT_EQ(host.sentSysEx[0].dumpBytes, 3);
  // When the host answers the events call with 0, SendMidi reports false.
  host.eventsAnswer = 0;
  EXPECT_FALSE(VeST_SendMidi(plugin, 0, 128, 60, 0));
}

TEST_F(HostServicesTest, ReceiveMidiTakesTheOldestThenReportsEmpty) {
  // A note-on at delta 5, delivered through effProcessEvents exactly as a host would deliver it.
  VstMidiEvent note{};
  note.type = kVstMidiType;
  note.byteSize = sizeof note;
  note.deltaFrames = 5;
  note.midiData[0] = static_cast<char>(144);
  note.midiData[1] = 60;
  note.midiData[2] = 100;
  VstEvents events{};
  events.numEvents = 1;
  events.events[0] = reinterpret_cast<VstEvent*>(&note);
  effect->dispatcher(effect, effProcessEvents, 0, 0, &events, 0.0f);
  std::int32_t delta = -1, status = -1, data1 = -1, data2 = -1;
  EXPECT_EQ(VeST_ReceiveMidi(plugin, &delta, &status, &data1, &data2), 1);
  EXPECT_EQ(delta, 5);
  EXPECT_EQ(status, 144);
  EXPECT_EQ(data1, 60);
  EXPECT_EQ(data2, 100);
  // The single event has been taken, so the ring is now empty: the call returns 0, and the outputs
  // that held 5, 144, 60 and 100 are zeroed, as their sum of 0 checks.
  EXPECT_EQ(VeST_ReceiveMidi(plugin, &delta, &status, &data1, &data2), 0);
  EXPECT_EQ(delta + status + data1 + data2, 0);
}

}  // namespace
