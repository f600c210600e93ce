// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/state_file.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>

#include "host/file_render.h"
#include "host/preset_file.h"
#include "host_test_support.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using host_test::kTestPlugin;
using host_test::kTestPluginWithoutChunks;
using host_test::ScratchFolder;
using host_test::SilentProgress;

constexpr VstInt32 kTestPluginId = 0x5467616E;  // 'Tgan'
const std::vector<float> kValues = {0.25f, 0.7f, 1.0f};

// A plug-in instance started on construction, with helpers that read and write all its parameters
// and its current program's name through the dispatcher.
class StartedPlugin : public host::Plugin {
 public:
  explicit StartedPlugin(const std::string& path) : host::Plugin(path) { Start(48000.0, 512); }
  std::vector<float> Values() {
    std::vector<float> values;
    // Reads each of the plug-in's numParams parameters in index order.
    for (VstInt32 i = 0; i < effect().numParams; ++i) values.push_back(Parameter(i));
    return values;
  }
  void SetValues(const std::vector<float>& values) {
    // Sets the first values.size() parameters and leaves any others as they were.
    for (std::size_t i = 0; i < values.size(); ++i) SetParameter(static_cast<VstInt32>(i), values[i]);
  }
  std::string ProgramName() {
    // The buffer is zeroed first, so the name ends at a zero even when the plug-in writes a short
    // one.
    std::array<char, 64> name{};
    Dispatch(effGetProgramName, 0, 0, name.data());
    return name.data();
  }
  void SetProgramName(const char* name) { Dispatch(effSetProgramName, 0, 0, const_cast<char*>(name)); }
};

Bytes ReadBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  // Reads every byte of the file; a file that cannot be opened gives an empty vector.
  return Bytes(std::istreambuf_iterator<char>(file), {});
}

void WriteBytes(const std::string& path, const Bytes& bytes) {
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Each float as its IEEE-754 bits, least significant byte first: 1.0f becomes 00 00 80 3F.
Bytes LittleEndian(const std::vector<float>& values) {
  Bytes bytes;
  for (const float value : values) {
    const auto bits = std::bit_cast<std::uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> shift));
  }
  return bytes;
}

// A save target: the file name, which selects the form; the plug-in to save from; and whether the
// saved state should be a chunk.
struct Form {
  const char* file;
  const std::string* plugin;
  bool isChunk;
};

class StateFormTest : public testing::TestWithParam<Form> {
 protected:
  // Saves kValues under the program name "Verse" from a fresh instance.
  std::string SaveValues() {
    const std::string path = folder_ / GetParam().file;
    StartedPlugin plugin(*GetParam().plugin);
    plugin.SetValues(kValues);
    plugin.SetProgramName("Verse");
    // saved.bytes reports the size written, which is checked against the file.
    const host::SavedState saved = host::SaveState(plugin, path, host::OutputFile::Existing::kReplace);
    EXPECT_EQ(saved.isChunk, GetParam().isChunk);
    EXPECT_EQ(saved.bytes, ReadBytes(path).size());
    return path;
  }

  ScratchFolder folder_;
};

TEST_P(StateFormTest, RestoresInAFreshInstanceAndSavesTheSameFileAgain) {
  const std::string path = SaveValues();
  StartedPlugin plugin(*GetParam().plugin);
  host::LoadState(plugin, path);
  EXPECT_EQ(plugin.Values(), kValues);
  // Program names travel in preset files, except in a chunk bank, whose
  // chunk holds everything there is.
  const host::StateForm form = host::StateFormOf(path);
  if (form == host::StateForm::kProgram || (form == host::StateForm::kBank && !GetParam().isChunk)) {
    EXPECT_EQ(plugin.ProgramName(), "Verse");
  }
  // Saving the restored instance again must produce identical bytes, so a load followed by a save
  // neither loses nor adds anything.
  const std::string again = folder_ / (std::string("again-") + GetParam().file);
  host::SaveState(plugin, again, host::OutputFile::Existing::kReplace);
  EXPECT_EQ(ReadBytes(again), ReadBytes(path));
}

TEST_P(StateFormTest, WritesTheFormTheNameAsksFor) {
  const std::string path = SaveValues();
  const Bytes bytes = ReadBytes(path);
  const host::StateForm form = host::StateFormOf(path);
  if (form == host::StateForm::kRaw) {
    // The test plug-in's chunk is its values, so both raw forms agree.
    EXPECT_EQ(bytes, LittleEndian(kValues));
    return;
  }
  // Any form other than raw must decode as a standard preset: a bank only for the bank form,
  // carrying the test plug-in's ID and version 1.
  const host::Preset preset = host::DecodePreset(bytes, path);
  EXPECT_EQ(preset.bank, form == host::StateForm::kBank);
  EXPECT_EQ(preset.isChunk, GetParam().isChunk);
  EXPECT_EQ(preset.uniqueId, kTestPluginId);
  EXPECT_EQ(preset.pluginVersion, 1);
  if (preset.isChunk) {
    EXPECT_EQ(preset.chunk, LittleEndian(kValues));
  } else {
    ASSERT_EQ(preset.programs.size(), 1u);
    EXPECT_EQ(preset.programs[0], (host::PresetProgram{"Verse", kValues}));
  }
}

// Both plug-ins are saved in the raw form and as .fxp and .fxb, one of them with an upper-case
// .FXB.
INSTANTIATE_TEST_SUITE_P(
    Files, StateFormTest,
    testing::Values(Form{"state.bin", &kTestPlugin, true}, Form{"state.fxp", &kTestPlugin, true},
                    Form{"state.FXB", &kTestPlugin, true},
                    Form{"state", &kTestPluginWithoutChunks, false},
                    Form{"state.fxp", &kTestPluginWithoutChunks, false},
                    Form{"state.fxb", &kTestPluginWithoutChunks, false}),
    [](const auto& info) {
      // Test names allow only letters, digits and underscores, so dots become underscores. The
      // suffix keeps the two state.fxp cases apart.
      std::string name = info.param.file;
      for (char& c : name) c = c == '.' ? '_' : c;
      return name + (info.param.isChunk ? "_chunk" : "_parameters");
    });

// A three-parameter preset for plug-in id. With a chunk, the values go into the chunk
// little-endian and the program keeps only its name "Other"; otherwise they become that program's
// values.
host::Preset PresetOf(bool isChunk, VstInt32 id, std::vector<float> values) {
  host::Preset preset;
  preset.isChunk = isChunk;
  preset.uniqueId = id;
  preset.parameterCount = 3;
  preset.chunk = isChunk ? LittleEndian(values) : Bytes{};
  preset.programs = {{"Other", isChunk ? std::vector<float>{} : values}};
  return preset;
}

// A parameter bank of the test plug-in made of programs copies of the same "Other" program.
host::Preset BankOf(std::size_t programs) {
  host::Preset preset = PresetOf(false, kTestPluginId, kValues);
  preset.bank = true;
  preset.programs.assign(programs, preset.programs[0]);
  return preset;
}

// One refused load: its description, the plug-in, the file name, the file's bytes, and text the
// error must contain.
struct Refusal {
  const char* what;
  const std::string* plugin;
  const char* file;
  std::optional<Bytes> content;  // none: the file does not exist
  const char* message;
};

class RefusedStateTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedStateTest, ExplainsOnOneLineAndChangesNothing) {
  const Refusal& refusal = GetParam();
  ScratchFolder folder;
  const std::string path = folder / refusal.file;
  // Without content nothing is written, which makes the missing-file case; "." names the scratch
  // folder itself.
  if (refusal.content) WriteBytes(path, *refusal.content);
  StartedPlugin plugin(*refusal.plugin);
  const std::vector<float> before = plugin.Values();
  try {
    host::LoadState(plugin, path);
    FAIL() << refusal.what << " was loaded";
  } catch (const host::HostError& error) {
    const std::string message = error.what();
    EXPECT_NE(message.find(refusal.message), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
  // Whichever check refused the file, every parameter must still hold the value read before the
  // load.
  EXPECT_EQ(plugin.Values(), before);
}

const float kNan = std::numeric_limits<float>::quiet_NaN();
const Bytes kChunkPreset = host::EncodePreset(PresetOf(true, kTestPluginId, kValues));
using host_test::kZeftPlugin;
constexpr VstInt32 kZeftId = 0x5A454654;  // 'ZEFT'
// The four bytes ZEFT's chunk must start with, as quoted in its error message.
constexpr const char* kNoMarker = "does not begin with the plug-in's marker 00 00 7a c4";

// Bytes that are no one's state, the same on every run.
Bytes Noise() {
  Bytes bytes;
  // A fixed seed and unsigned arithmetic, which wraps modulo 2^32, make the sequence repeat
  // exactly. Each byte is the state's top eight bits.
  std::uint32_t x = 12345;
  for (int i = 0; i < 300; ++i) {
    x = x * 1103515245 + 12345;
    bytes.push_back(static_cast<std::uint8_t>(x >> 24));
  }
  return bytes;
}

// A ZEFT chunk program whose chunk is exactly the given bytes, with or without the marker.
host::Preset ZeftPresetOf(Bytes chunk) {
  host::Preset preset = PresetOf(true, kZeftId, {});
  preset.chunk = std::move(chunk);
  return preset;
}

// "8 bytes, not 12" is two floats against the plug-in's three parameters at four bytes each. The
// last case gives a cut preset a .bin name and still expects the preset's error, as the content
// rather than the name marks a preset. Names use the index because the descriptions contain
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Files, RefusedStateTest,
    testing::Values(
        Refusal{"missing file", &kTestPlugin, "none.bin", std::nullopt, "No such file or directory"},
        Refusal{"folder", &kTestPlugin, ".", std::nullopt, "is a folder"},
        Refusal{"empty raw file", &kTestPlugin, "empty.bin", Bytes{}, "is empty"},
        Refusal{"raw file too short", &kTestPluginWithoutChunks, "short.bin",
                LittleEndian({0.5f, 0.5f}), "8 bytes, not 12"},
        Refusal{"raw value above 1", &kTestPluginWithoutChunks, "loud.bin",
                LittleEndian({0.5f, 2.0f, 0.5f}), "outside 0..1"},
        Refusal{"raw NaN", &kTestPluginWithoutChunks, "nan.bin", LittleEndian({0.5f, kNan, 0.5f}),
                "outside 0..1"},
        Refusal{"another plug-in's preset", &kTestPlugin, "zeft.fxp",
                host::EncodePreset(PresetOf(true, 0x5A454654, kValues)),
                "holds a state of plug-in ID 'ZEFT' (0x5A454654);"},
        Refusal{"chunk for a plug-in without chunks", &kTestPluginWithoutChunks, "chunk.fxp",
                kChunkPreset, "does not keep its programs as chunks"},
        Refusal{"too few values", &kTestPluginWithoutChunks, "two.fxp",
                host::EncodePreset(PresetOf(false, kTestPluginId, {0.5f, 0.5f})),
                "holds 2 parameter values"},
        Refusal{"too many programs", &kTestPluginWithoutChunks, "bank.fxb",
                host::EncodePreset(BankOf(2)), "holds 2 programs"},
        Refusal{"truncated preset", &kTestPlugin, "cut.fxp",
                Bytes(kChunkPreset.begin(), kChunkPreset.end() - 1), "truncated"},
        Refusal{"text named as a bank", &kTestPlugin, "notes.fxb", Bytes{'h', 'i', '\n'},
                "not a VST preset file"},
        Refusal{"text as ZEFT's chunk", &kZeftPlugin, "notes.txt", Bytes{'P', 'e', 'a', 'k'},
                kNoMarker},
        Refusal{"noise as ZEFT's chunk", &kZeftPlugin, "noise.bin", Noise(), kNoMarker},
        Refusal{"a chunk too short for ZEFT's marker", &kZeftPlugin, "short.bin",
                Bytes{0x00, 0x00}, kNoMarker},
        Refusal{"ZEFT program without the marker", &kZeftPlugin, "noise.fxp",
                host::EncodePreset(ZeftPresetOf(Noise())), kNoMarker},
        Refusal{"a damaged preset under another name", &kTestPlugin, "cut.bin",
                Bytes(kChunkPreset.begin(), kChunkPreset.end() - 1), "truncated"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(StateFileTest, LoadsAPresetFileWhateverItIsCalled) {
  ScratchFolder folder;
  // A chunk preset saved under a raw-looking name still loads as a preset, restoring both the
  // values and the program name.
  WriteBytes(folder / "preset.bin", kChunkPreset);
  StartedPlugin plugin(kTestPlugin);
  host::LoadState(plugin, folder / "preset.bin");
  EXPECT_EQ(plugin.Values(), kValues);
  EXPECT_EQ(plugin.ProgramName(), "Other");
}

TEST(StateFileTest, RestoresZeftFromAChunkWithItsMarker) {
  ScratchFolder folder;
  StartedPlugin plugin(kZeftPlugin);
  // After Peak is set to 6.5 and saved, a fresh instance must show 6.50, so the saved chunk
  // carries ZEFT's marker and loads back.
  host::ApplySettings(plugin, {"Peak=6.5"});
  host::SaveState(plugin, folder / "zeft.bin", host::OutputFile::Existing::kReplace);
  StartedPlugin fresh(kZeftPlugin);
  host::LoadState(fresh, folder / "zeft.bin");
  EXPECT_EQ(fresh.ParameterDisplay(0), "6.50");
}

class RenderWithStateTest : public testing::Test {
 protected:
  RenderWithStateTest() {
    // Every test renders the same input, and every test has a state file saved with Gain=-6 and
    // Mode=Fat 1.
    host_test::WriteSound(folder_ / "in.wav", host_test::TestTones(2, SF_FORMAT_WAV | SF_FORMAT_FLOAT));
    StartedPlugin plugin(kTestPlugin);
    host::ApplySettings(plugin, {"Gain=-6", "Mode=Fat 1"});
    host::SaveState(plugin, folder_ / "state.fxp", host::OutputFile::Existing::kReplace);
  }
  std::vector<double> Render(const std::string& output, const std::string& state,
                             const std::vector<std::string>& settings) {
    host::RenderRequest request;
    request.input = folder_ / "in.wav";
    request.output = folder_ / output;
    request.plugin = kTestPlugin;
    // An empty state name means no state file is passed.
    request.state = state.empty() ? "" : folder_ / state;
    request.settings = settings;
    request.replace = true;  // each case renders over the last one's file
    SilentProgress progress;
    host::RenderFile(request, progress);
    return host_test::ReadSound(request.output).samples;
  }

  ScratchFolder folder_;
};

TEST_F(RenderWithStateTest, SoundsAsTheSettingsItWasSavedWith) {
  // The saved state sounds the same as Gain=-6 set directly and differs from the defaults, so the
  // state really changes the render.
  EXPECT_EQ(Render("state.wav", "state.fxp", {}), Render("set.wav", "", {"Gain=-6"}));
  EXPECT_NE(Render("plain.wav", "", {}), Render("set.wav", "", {"Gain=-6"}));
}

TEST_F(RenderWithStateTest, SettingsOverrideTheState) {
  // Settings given together with a state are applied over it: Gain=3 wins over the saved -6.
  EXPECT_EQ(Render("both.wav", "state.fxp", {"Gain=3"}), Render("set.wav", "", {"Gain=3"}));
}

TEST_F(RenderWithStateTest, BadStateLeavesNoOutput) {
  // Only the 'CcnK' magic, so the state is refused as damaged.
  WriteBytes(folder_ / "bad.fxp", {'C', 'c', 'n', 'K'});
  EXPECT_THROW(Render("out.wav", "bad.fxp", {}), host::HostError);
  // The failed render must leave no output file behind.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out.wav"));
}

}  // namespace
