// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/file_render.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "host_test_support.h"

namespace {

using host_test::ReadSound;
using host_test::ScratchFolder;
using host_test::SilentProgress;
using host_test::Sound;
using host_test::TestTones;
using host_test::WriteSound;

// Gives up part-way, as a failing disk or Ctrl-C would.
class FailingProgress final : public host::RenderProgress {
 public:
  void Advance(std::int64_t done, std::int64_t total) override {
    if (2 * done >= total) throw host::HostError("stopped half-way");
  }
};

class FileRenderTest : public testing::Test {
 protected:
  host::RenderRequest Request(const std::string& input, const std::string& output) {
    host::RenderRequest request;
    request.input = input;
    request.output = output;
    request.plugin = host_test::kTestPlugin;
    request.blockSize = 256;
    return request;
  }
  host::RenderReport Render(const host::RenderRequest& request) {
    SilentProgress progress;
    return host::RenderFile(request, progress);
  }
  void ExpectRefused(const host::RenderRequest& request, const std::string& message) {
    try {
      Render(request);
      FAIL() << "rendered " << request.input << " to " << request.output;
    } catch (const host::HostError& error) {
      EXPECT_NE(std::string(error.what()).find(message), std::string::npos) << error.what();
    }
  }

  ScratchFolder folder_;
};

struct FileType {
  const char* name;
  int format;
  bool doublePrecision;
};

class RoundTripTest : public FileRenderTest, public testing::WithParamInterface<FileType> {};

TEST_P(RoundTripTest, PassesAudioThroughUnchangedInTheSameFormat) {
  const FileType& type = GetParam();
  const std::string input = folder_ / (std::string("in.") + type.name);
  const std::string output = folder_ / (std::string("out.") + type.name);
  const Sound original = TestTones(2, type.format);
  WriteSound(input, original);
  host::RenderRequest request = Request(input, output);
  request.doublePrecision = type.doublePrecision;
  EXPECT_EQ(Render(request).frames, 3000);
  const Sound rendered = ReadSound(output);
  EXPECT_EQ(rendered.format.format, type.format);
  EXPECT_EQ(rendered.format.sampleRate, 44100);
  EXPECT_EQ(rendered.samples, original.samples);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, RoundTripTest,
    testing::Values(FileType{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, false},
                    FileType{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24, false},
                    FileType{"wav", SF_FORMAT_WAV | SF_FORMAT_FLOAT, false},
                    FileType{"wav", SF_FORMAT_WAV | SF_FORMAT_DOUBLE, true},
                    FileType{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, false},
                    FileType{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24, true},
                    FileType{"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, false},
                    FileType{"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, false}),
    [](const auto& info) { return std::to_string(info.index) + "_" + info.param.name; });

TEST_F(FileRenderTest, FeedsAMonoFileToBothChannels) {
  const Sound mono = TestTones(1, SF_FORMAT_WAV | SF_FORMAT_FLOAT);
  WriteSound(folder_ / "mono.wav", mono);
  Render(Request(folder_ / "mono.wav", folder_ / "out.wav"));
  const Sound rendered = ReadSound(folder_ / "out.wav");
  ASSERT_EQ(rendered.format.channels, 2);
  ASSERT_EQ(rendered.samples.size(), 2 * mono.samples.size());
  for (std::size_t i = 0; i < mono.samples.size(); ++i) {
    ASSERT_EQ(rendered.samples[2 * i], mono.samples[i]) << i;
    ASSERT_EQ(rendered.samples[2 * i + 1], mono.samples[i]) << i;
  }
}

TEST_F(FileRenderTest, AppliesSettingsAndFollowsTheOutputExtensionAndFormat) {
  const Sound original = TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  WriteSound(folder_ / "in.wav", original);
  host::RenderRequest request = Request(folder_ / "in.wav", folder_ / "out.flac");
  request.settings = {"Gain=-6"};
  request.sampleFormat = SF_FORMAT_PCM_24;
  const host::RenderReport report = Render(request);
  ASSERT_EQ(report.settings.size(), 1u);
  EXPECT_EQ(report.settings[0].display, "-6.0");
  const Sound rendered = ReadSound(folder_ / "out.flac");
  EXPECT_EQ(rendered.format.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
  const double gain = std::pow(10.0, -6.0 / 20.0);
  for (std::size_t i = 0; i < original.samples.size(); ++i) {
    ASSERT_NEAR(rendered.samples[i], original.samples[i] * gain, 1e-6) << i;
  }
}

TEST_F(FileRenderTest, LeavesNoFileWhenTheRenderFails) {
  WriteSound(folder_ / "in.wav", TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100));
  FailingProgress failing;
  EXPECT_THROW(host::RenderFile(Request(folder_ / "in.wav", folder_ / "out.wav"), failing),
               host::HostError);
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"in.wav"});
}

TEST_F(FileRenderTest, KeepsAnEarlierOutputWhenTheRenderFails) {
  WriteSound(folder_ / "in.wav", TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100));
  std::ofstream(folder_ / "out.wav") << "earlier";
  FailingProgress failing;
  EXPECT_THROW(host::RenderFile(Request(folder_ / "in.wav", folder_ / "out.wav"), failing),
               host::HostError);
  std::string kept;
  std::getline(std::ifstream(folder_ / "out.wav"), kept);
  EXPECT_EQ(kept, "earlier");
  EXPECT_EQ(folder_.Names().size(), 2u);
}

TEST_F(FileRenderTest, RefusesToWriteOverTheInputHoweverItIsSpelled) {
  const Sound original = TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  const std::string input = folder_ / "in.wav";
  WriteSound(input, original);
  std::filesystem::create_symlink(input, folder_ / "link.wav");
  for (const std::string& output :
       {input, (folder_.path() / "." / "in.wav").string(), folder_ / "link.wav"}) {
    ExpectRefused(Request(input, output), "is the input file");
  }
  EXPECT_EQ(ReadSound(input).samples, original.samples);
}

TEST_F(FileRenderTest, RefusesBadRequestsBeforeWritingAnything) {
  WriteSound(folder_ / "in.wav", TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
  std::ofstream(folder_ / "text.wav") << "not audio";
  const std::string out = folder_ / "out.wav";
  ExpectRefused(Request(folder_ / "missing.wav", out), "No such file or directory");
  ExpectRefused(Request(folder_ / "text.wav", out), "cannot read");
  host::RenderRequest unknown = Request(folder_ / "in.wav", out);
  unknown.settings = {"Volume=3"};
  ExpectRefused(unknown, "unknown parameter 'Volume'");
  host::RenderRequest outOfRange = Request(folder_ / "in.wav", out);
  outOfRange.settings = {"Level=12"};
  ExpectRefused(outOfRange, "out of range");
  ExpectRefused(Request(folder_ / "in.wav", folder_ / "no/such/folder/out.wav"), "cannot write");
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(folder_.Names().size(), 2u);
}

}  // namespace
