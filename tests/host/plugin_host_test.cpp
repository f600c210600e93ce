// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/plugin_host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "host_test_support.h"

namespace {

using host_test::kNullPlugin;
using host_test::kTestPlugin;
using host_test::ScratchFolder;

struct LoadFailure {
  const char* what;
  std::string path;
  const char* reason;
};

class LoadFailureTest : public testing::TestWithParam<LoadFailure> {};

// rfind(path, 0) == 0 checks that the message starts with the path. The reason must appear
// somewhere in the message, and the whole message must fit on one line.
TEST_P(LoadFailureTest, NamesThePathAndTheReasonOnOneLine) {
  const LoadFailure& failure = GetParam();
  try {
    host::Plugin plugin(failure.path);
    FAIL() << failure.what << " loaded";
  } catch (const host::HostError& error) {
    const std::string message = error.what();
    EXPECT_EQ(message.rfind(failure.path, 0), 0u) << message;
    EXPECT_NE(message.find(failure.reason), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// A function-local static, so the folder is made once, on first use, and lasts to the end of the
// program. The file makers below call it while the parameter list is built, before any test runs.
const ScratchFolder& Scratch() {
  static const ScratchFolder folder;
  return folder;
}

// Has the .so suffix but holds plain text.
std::string TextFile() {
  const std::string path = Scratch() / "notes.so";
  std::ofstream(path) << "not a plug-in\n";
  return path;
}

std::string RenamedExecutable() {
  const std::string path = Scratch() / "ls.so";
  // A real executable under a library suffix. overwrite_existing keeps the copy from throwing if
  // the file is already there.
  std::filesystem::copy_file("/bin/ls", path, std::filesystem::copy_options::overwrite_existing);
  return path;
}

// The first bytes of every Windows DLL: the "MZ" executable header.
std::string WindowsLibrary() {
  const std::string path = Scratch() / "ZEFT.dll";
  // Built with an explicit length of 8 because the bytes contain NULs, which would end a plain C
  // string early.
  std::ofstream(path, std::ios::binary) << std::string("MZ\x90\0\3\0\0\0", 8);
  return path;
}

// The Windows reason begins with a space because it follows the path directly in the message.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadFailureTest,
    testing::Values(LoadFailure{"missing file", "/no/such/plugin.so", "No such file or directory"},
                    LoadFailure{"folder", "/tmp", "is a folder"},
                    LoadFailure{"text file", TextFile(), "is not a VST 2.4 plug-in"},
                    LoadFailure{"renamed executable", RenamedExecutable(),
                                "is not a VST 2.4 plug-in"},
                    LoadFailure{"library without entry", ZEFT_NON_PLUGIN_LIBRARY,
                                "exports neither VSTPluginMain nor main"},
                    LoadFailure{"null entry", kNullPlugin, "entry returned no plug-in"},
                    LoadFailure{"Windows plug-in", WindowsLibrary(),
                                " is a Windows plug-in; this zeft-host loads Linux plug-ins"}));

// Expects the test plug-in's fixed answers: two inputs and two outputs, three parameters, a
// 12-byte chunk, and 1 or -1 for a supported or unsupported canDo.
TEST(PluginTest, ReadsTheDescriptorAndDispatcherAnswers) {
  host::Plugin plugin(kTestPlugin);
  EXPECT_EQ(plugin.effect().numInputs, 2);
  EXPECT_EQ(plugin.effect().numOutputs, 2);
  EXPECT_EQ(plugin.effect().numParams, 3);
  EXPECT_TRUE(plugin.HasFlag(effFlagsProgramChunks));
  EXPECT_EQ(plugin.EffectName(), "Test Gain");
  EXPECT_EQ(plugin.VendorString(), "ZEFT tests");
  EXPECT_EQ(plugin.VendorVersion(), 7);
  EXPECT_EQ(plugin.VstVersion(), 2400);
  EXPECT_EQ(plugin.CanDo("receiveVstTimeInfo"), 1);
  EXPECT_EQ(plugin.CanDo("bypass"), -1);
  EXPECT_EQ(plugin.ChunkSize(), 12);
  EXPECT_EQ(plugin.ParameterName(0), "Gain");
  EXPECT_EQ(plugin.ParameterLabel(0), "dB");
  EXPECT_EQ(plugin.ParameterDisplay(0), "0.0");
  EXPECT_EQ(plugin.ParameterDisplay(2), "Fat 1");
}

TEST(HostCallbackTest, AnswersVersionNamesAndNothingElse) {
  // Called with a null effect, so these answers must not need a session. The vendor and product
  // opcodes copy "ZEFT host" into the zeroed buffer and return 1.
  EXPECT_EQ(host::HostCallback(nullptr, audioMasterVersion, 0, 0, nullptr, 0.0f), 2400);
  for (const VstInt32 opcode : {audioMasterGetVendorString, audioMasterGetProductString}) {
    char name[64] = {};
    EXPECT_EQ(host::HostCallback(nullptr, opcode, 0, 0, name, 0.0f), 1);
    EXPECT_STREQ(name, "ZEFT host");
  }
  // Even a canDo query with this text gets 0, like the other opcodes in the list.
  char text[] = "sendVstTimeInfo";
  for (const VstInt32 opcode : {audioMasterAutomate, audioMasterIdle, audioMasterWantMidi,
                                audioMasterCanDo, audioMasterGetCurrentProcessLevel}) {
    EXPECT_EQ(host::HostCallback(nullptr, opcode, 0, 0, text, 0.0f), 0) << opcode;
  }
}

TEST(HostCallbackTest, GivesAStoppedTransportAtTheSessionRate) {
  host::Plugin plugin(kTestPlugin);
  plugin.Start(44100.0, 256);
  // effect() gives a const reference, but the callback takes a mutable pointer. Through this
  // effect the callback finds the plug-in's session and its rate and block size.
  auto* effect = const_cast<AEffect*>(&plugin.effect());
  const auto* time = reinterpret_cast<const VstTimeInfo*>(
      host::HostCallback(effect, audioMasterGetTime, 0, 0, nullptr, 0.0f));
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->sampleRate, 44100.0);
  EXPECT_EQ(time->samplePos, 0.0);
  EXPECT_EQ(time->ppqPos, 0.0);
  EXPECT_EQ(time->tempo, 120.0);
  EXPECT_EQ(time->timeSigNumerator, 4);
  EXPECT_EQ(time->timeSigDenominator, 4);
  // The flags mark position, tempo, bars and signature as valid but not playing, so the transport
  // is stopped at 0 at 120 bpm in 4/4.
  EXPECT_EQ(time->flags, kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid);
  EXPECT_EQ(host::HostCallback(effect, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f), 44100);
  EXPECT_EQ(host::HostCallback(effect, audioMasterGetBlockSize, 0, 0, nullptr, 0.0f), 256);
}

TEST(HostCallbackTest, CountsEachInstancesEditsInItsOwnSession) {
  host::Plugin first(kTestPlugin);
  host::Plugin second(kTestPlugin);
  auto* effect = const_cast<AEffect*>(&first.effect());
  for (const VstInt32 opcode : {audioMasterBeginEdit, audioMasterAutomate, audioMasterAutomate,
                                audioMasterEndEdit}) {
    // Only the first instance's effect is passed, so only its counters may change. The index 2 of
    // the first call is recorded as firstIndex.
    EXPECT_EQ(host::HostCallback(effect, opcode, 2, 0, nullptr, 0.5f), 0) << opcode;
  }
  EXPECT_EQ(first.edits().begins, 1);
  EXPECT_EQ(first.edits().values, 2);
  EXPECT_EQ(first.edits().ends, 1);
  EXPECT_EQ(first.edits().firstIndex, 2);
  EXPECT_EQ(second.edits().begins + second.edits().values + second.edits().ends, 0);
  // -1 marks an instance that has seen no edit.
  EXPECT_EQ(second.edits().firstIndex, -1);
}

TEST(HostCallbackTest, AnswersWithARateSetWhileStarted) {
  host::Plugin plugin(kTestPlugin);
  plugin.Start(44100.0, 256);
  // Changing the rate while started must change both the GetTime rate and the GetSampleRate
  // answer.
  plugin.SetSampleRateWhileStarted(48000.0);
  auto* effect = const_cast<AEffect*>(&plugin.effect());
  const auto* time = reinterpret_cast<const VstTimeInfo*>(
      host::HostCallback(effect, audioMasterGetTime, 0, 0, nullptr, 0.0f));
  ASSERT_NE(time, nullptr);
  EXPECT_EQ(time->sampleRate, 48000.0);
  EXPECT_EQ(host::HostCallback(effect, audioMasterGetSampleRate, 0, 0, nullptr, 0.0f), 48000);
}

}  // namespace
