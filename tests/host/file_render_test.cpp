// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/file_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>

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
  // Renders audio files end to end through RenderFile, mostly with the test plug-in, and reads the
  // results back. The FileRenderTest fixture gives each test a scratch folder, builds requests
  // with a block size of 256, renders with silent progress, and checks refusals by a part of the
  // HostError text. Parameterized suites cover round trips per format, extensions, dither, faulty
  // samples and cut-off inputs; other tests check that a failed render leaves no new file and
  // keeps an earlier output and the input as they were. Here progress throws once done reaches
  // half of total, so the render stops part-way.
  void Advance(std::int64_t done, std::int64_t total) override {
    if (2 * done >= total) throw host::HostError("stopped half-way");
  }
};

class FileRenderTest : public testing::Test {
 protected:
  // Block size 256 is far below the 3000 frames RoundTripTest expects, so each render spans many
  // blocks.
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
  // Fails if the render returns; otherwise the HostError text must contain message, which may be
  // only part of it.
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

// An extension, the libsndfile format written under it, and whether the render runs in double
// precision.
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
  // All 3000 frames pass; the output must keep the input's format and rate and match its samples
  // exactly.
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
    // Each mono sample appears as both the left and the right sample of its frame.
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
  // Gain=-6 is reported back as "-6.0", and the output follows the .flac name and the asked 24
  // bits.
  EXPECT_EQ(report.settings[0].display, "-6.0");
  const Sound rendered = ReadSound(folder_ / "out.flac");
  EXPECT_EQ(rendered.format.format, SF_FORMAT_FLAC | SF_FORMAT_PCM_24);
  // -6 dB is a factor of 10^(-6/20), about 0.501; the 1e-6 tolerance allows for 24-bit rounding.
  const double gain = std::pow(10.0, -6.0 / 20.0);
  for (std::size_t i = 0; i < original.samples.size(); ++i) {
    ASSERT_NEAR(rendered.samples[i], original.samples[i] * gain, 1e-6) << i;
  }
}

TEST_F(FileRenderTest, LeavesNoFileWhenTheRenderFails) {
  // 44100 frames give about 172 blocks of 256, so FailingProgress lets some be written before it
  // throws.
  WriteSound(folder_ / "in.wav", TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100));
  FailingProgress failing;
  EXPECT_THROW(host::RenderFile(Request(folder_ / "in.wav", folder_ / "out.wav"), failing),
               host::HostError);
  // Only in.wav may remain: no partial out.wav and no other file of any name.
  EXPECT_EQ(folder_.Names(), std::vector<std::string>{"in.wav"});
}

TEST_F(FileRenderTest, KeepsAnEarlierOutputWhenTheRenderFails) {
  WriteSound(folder_ / "in.wav", TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100));
  // A file already named out.wav must still read "earlier" after the failed render, and no other
  // file may appear.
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
  // The same path, the path through a "." folder, and a symbolic link to the input are each
  // refused, and the input keeps its samples.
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
  // Each refusal names its cause: a missing input, a file that is not audio, an unknown parameter,
  // a value out of range, and an output folder that does not exist.
  ExpectRefused(Request(folder_ / "missing.wav", out), "No such file or directory");
  ExpectRefused(Request(folder_ / "text.wav", out), "cannot read");
  host::RenderRequest unknown = Request(folder_ / "in.wav", out);
  unknown.settings = {"Volume=3"};
  ExpectRefused(unknown, "unknown parameter 'Volume'");
  host::RenderRequest outOfRange = Request(folder_ / "in.wav", out);
  outOfRange.settings = {"Level=12"};
  ExpectRefused(outOfRange, "out of range");
  ExpectRefused(Request(folder_ / "in.wav", folder_ / "no/such/folder/out.wav"), "cannot write");
  // None of them may create out.wav; the folder holds just in.wav and text.wav.
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_EQ(folder_.Names().size(), 2u);
}

struct Extension {
  const char* name;
  int format;
};

class ExtensionTest : public FileRenderTest, public testing::WithParamInterface<Extension> {};

TEST_P(ExtensionTest, WritesTheContainerAndCodecTheExtensionNames) {
  Sound tones = TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_24);
  tones.format.sampleRate = 48000;  // a rate every codec takes
  WriteSound(folder_ / "in.wav", tones);
  const std::string output = folder_ / (std::string("out.") + GetParam().name);
  const host::RenderReport report = Render(Request(folder_ / "in.wav", output));
  EXPECT_EQ(report.format.format, GetParam().format);
  const host::SoundFileReader written(output);
  // Byte-order bits are masked off, so only container and encoding are compared.
  EXPECT_EQ(written.format().format & ~SF_FORMAT_ENDMASK, GetParam().format);
}

INSTANTIATE_TEST_SUITE_P(Names, ExtensionTest,
                         testing::Values(Extension{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_24},
                                         Extension{"w64", SF_FORMAT_W64 | SF_FORMAT_PCM_24},
                                         Extension{"rf64", SF_FORMAT_RF64 | SF_FORMAT_PCM_24},
                                         Extension{"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
                                         Extension{"aif", SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
                                         Extension{"caf", SF_FORMAT_CAF | SF_FORMAT_PCM_24},
                                         Extension{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
                                         Extension{"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                                         Extension{"oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
                                         Extension{"opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
                                         Extension{"mp3",
                                                   SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FileRenderTest, GivesLossyInputAPlainEncoding) {
  // The same tones as Vorbis and as MP3; each renders to WAV and AIFF as 24-bit PCM with as many
  // samples as the decoded input.
  Sound tones = TestTones(2, SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100);
  WriteSound(folder_ / "in.ogg", tones);
  tones.format.format = SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III;
  WriteSound(folder_ / "in.mp3", tones);
  for (const char* input : {"in.ogg", "in.mp3"}) {
    for (const char* output : {"out.wav", "out.aiff"}) {
      const std::string path = folder_ / (std::string(input) + "." + output);
      const host::RenderReport report = Render(Request(folder_ / input, path));
      EXPECT_EQ(report.format.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_24) << path;
      EXPECT_EQ(ReadSound(path).samples.size(), ReadSound(folder_ / input).samples.size()) << path;
    }
  }
}

TEST_F(FileRenderTest, SetsTheQualityOfLossyOutputOnly) {
  WriteSound(folder_ / "in.wav", TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100));
  std::uintmax_t sizes[2] = {};
  for (const double quality : {0.1, 0.9}) {
    host::RenderRequest request = Request(folder_ / "in.wav", folder_ / "out.ogg");
    request.quality = quality;
    // replace lets the second render write over the out.ogg the first one made.
    request.replace = true;
    Render(request);
    sizes[quality > 0.5] = std::filesystem::file_size(folder_ / "out.ogg");
  }
  // sizes[0] * 5 < sizes[1] * 4 means the 0.1 file is under 80% of the 0.9 one: for 100000 bytes
  // at 0.9, under 80000 at 0.1.
  EXPECT_LT(sizes[0] * 5, sizes[1] * 4);  // a fifth smaller at least
  host::RenderRequest lossless = Request(folder_ / "in.wav", folder_ / "out.flac");
  lossless.quality = 0.5;
  // Quality on a lossless output is refused with text naming the output and its type.
  ExpectRefused(lossless, "--quality applies to lossy output (Vorbis, Opus, MP3); " +
                              folder_ / "out.flac" + " is FLAC");
}

// 0 is the smallest file the codec makes and 1 the best, for every codec.
TEST_F(FileRenderTest, TakesTheWholeQualityRangeForEveryLossyCodec) {
  WriteSound(folder_ / "in.wav", TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100));
  for (const std::string type : {"ogg", "mp3"}) {
    const std::string output = folder_ / ("out." + type);
    std::uintmax_t sizes[2] = {};
    for (const double quality : {0.0, 1.0}) {
      host::RenderRequest request = Request(folder_ / "in.wav", output);
      request.quality = quality;
      ASSERT_NO_THROW(Render(request)) << type << " at " << quality;
      sizes[quality > 0.5] = std::filesystem::file_size(output);
      // Removed after each render so the next one starts without the file and the size read is its
      // own.
      std::filesystem::remove(output);
    }
    EXPECT_LT(sizes[0], sizes[1]) << type;
  }
}

// The input format, the output sample format asked for, whether dither is asked, whether the
// report must say it dithered, and the gain applied.
struct DitherCase {
  const char* what;
  int input;
  int sampleFormat;
  bool ditherAsked;
  bool dithered;
  double gainDb = 0.0;  // the test plug-in's Gain: anything but 0 processes the audio
};

class DitherTest : public FileRenderTest, public testing::WithParamInterface<DitherCase> {};

// A quiet sine, a few steps of 16 bits high, as the render passes it through
// or changes its gain.
TEST_P(DitherTest, DithersIntegersOf16BitsOrFewerThatLieBetweenSteps) {
  // 1/4096 of full scale is 8 steps of 16 bits, since 32768 / 4096 = 8.
  Sound quiet = host_test::Sine(1.0 / 4096);
  quiet.format.format = GetParam().input;
  WriteSound(folder_ / "in.wav", quiet);
  host::RenderRequest request = Request(folder_ / "in.wav", folder_ / "out.wav");
  request.sampleFormat = GetParam().sampleFormat;
  request.dither = GetParam().ditherAsked;
  // Gain is set only when non-zero; std::to_string(3.0) gives "3.000000".
  if (GetParam().gainDb != 0.0) request.settings = {"Gain=" + std::to_string(GetParam().gainDb)};
  EXPECT_EQ(Render(request).dithered, GetParam().dithered);
  const double gain = std::pow(10.0, GetParam().gainDb / 20.0);
  const std::vector<double> input = ReadSound(folder_ / "in.wav").samples;
  const std::vector<double> output = ReadSound(folder_ / "out.wav").samples;
  // Steps per unit of full scale: 2^15 for 16-bit output, 2^23 otherwise.
  const double steps = host::IntegerBits(request.sampleFormat) == 16 ? 32768.0 : 8388608.0;
  int rounded = 0;
  for (std::size_t i = 0; i < input.size(); ++i) {
    const double wanted = input[i] * gain * steps;
    // The mono input comes out in two channels, so output[2 * i] is the left sample of frame i.
    const double error = output[2 * i] * steps - wanted;
    // Plain rounding stays within half a step of the wanted value; dithered output may stray up to
    // 1.5 steps.
    ASSERT_LE(std::abs(error), GetParam().dithered ? 1.5 : 0.5) << i;
    // Counts samples equal to plain rounding to the nearest step.
    rounded += output[2 * i] == std::floor(wanted + 0.5) / steps;
  }
  // With dither over a quarter of the samples must differ from plain rounding; without it every
  // sample must equal it.
  if (GetParam().dithered) {
    EXPECT_LT(rounded, static_cast<int>(input.size()) * 3 / 4);
  } else {
    EXPECT_EQ(rounded, static_cast<int>(input.size()));
  }
}

// Dither applies only when asked and when samples fall between the output's steps: 24-bit or float
// into 16 bits does, 16 into 16 and float into 24 do not, and 16 into 16 changed by +3 dB does
// again.
INSTANTIATE_TEST_SUITE_P(
    Cases, DitherTest,
    testing::Values(DitherCase{"24 to 16 bits", SF_FORMAT_WAV | SF_FORMAT_PCM_24, SF_FORMAT_PCM_16,
                               true, true},
                    DitherCase{"float to 16 bits", SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                               SF_FORMAT_PCM_16, true, true},
                    DitherCase{"dither turned off", SF_FORMAT_WAV | SF_FORMAT_PCM_24,
                               SF_FORMAT_PCM_16, false, false},
                    DitherCase{"16 to 16 bits", SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_PCM_16,
                               true, false},
                    DitherCase{"float to 24 bits", SF_FORMAT_WAV | SF_FORMAT_FLOAT,
                               SF_FORMAT_PCM_24, true, false},
                    // Processed samples fall between the steps of the input's own width.
                    DitherCase{"16 to 16 bits at +3 dB", SF_FORMAT_WAV | SF_FORMAT_PCM_16,
                               SF_FORMAT_PCM_16, true, true, 3.0},
                    DitherCase{"16 to 16 bits at +3 dB, dither off",
                               SF_FORMAT_WAV | SF_FORMAT_PCM_16, SF_FORMAT_PCM_16, false, false,
                               3.0}),
    [](const auto& info) { return std::to_string(info.index); });

// A float file with two NaNs, an infinity and samples beyond full scale, as
// another plug-in might hand over; the test plug-in passes them through.
struct FaultCase {
  const char* what;
  int sampleFormat;
  std::int64_t clipped;  // the three samples at 1.5 and -2, where the range ends
};

class SampleFaultTest : public FileRenderTest, public testing::WithParamInterface<FaultCase> {
 protected:
  void SetUp() override {
    Sound faulty = host_test::Sine(0.5);
    faulty.samples[100] = faulty.samples[200] = std::numeric_limits<double>::quiet_NaN();
    faulty.samples[300] = std::numeric_limits<double>::infinity();
    faulty.samples[400] = faulty.samples[401] = 1.5;
    faulty.samples[500] = -2.0;
    // Written with libsndfile directly as 32-bit float, a format that keeps NaN, infinity and
    // values beyond ±1 as they are.
    SF_INFO info{};
    info.samplerate = faulty.format.sampleRate;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_FLOAT;
    SNDFILE* file = sf_open((folder_ / "in.wav").c_str(), SFM_WRITE, &info);
    ASSERT_NE(file, nullptr);
    sf_writef_double(file, faulty.samples.data(), static_cast<sf_count_t>(faulty.samples.size()));
    sf_close(file);
  }
};

TEST_P(SampleFaultTest, CountsNonFiniteAndClippedSamplesInAWarning) {
  host::RenderRequest request = Request(folder_ / "in.wav", folder_ / "out.wav");
  request.sampleFormat = GetParam().sampleFormat;
  const host::RenderReport report = Render(request);
  // All warnings joined one per line, so each expectation searches them together.
  const std::string all = [&] {
    std::string text;
    for (const std::string& warning : report.warnings) text += warning + "\n";
    return text;
  }();
  // Two channels out of one: every fault twice.
  EXPECT_NE(all.find("has 6 samples not finite (NaN or infinite)"), std::string::npos) << all;
  // Integer outputs clip the three out-of-range samples in both channels, 6 in all; a float output
  // holds them and must say nothing about clipping.
  if (GetParam().clipped > 0) {
    EXPECT_NE(all.find(std::to_string(GetParam().clipped) + " samples beyond full scale, clipped"),
              std::string::npos)
        << all;
  } else {
    EXPECT_EQ(all.find("clipped"), std::string::npos) << all;
  }
}

TEST_P(SampleFaultTest, StrictRefusesThemAndKeepsNoOutput) {
  host::RenderRequest request = Request(folder_ / "in.wav", folder_ / "out.wav");
  request.sampleFormat = GetParam().sampleFormat;
  request.strict = true;
  // strict turns the same faults into an error, and no out.wav may remain.
  ExpectRefused(request, "samples not finite (NaN or infinite), written as");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out.wav"));
}

INSTANTIATE_TEST_SUITE_P(Formats, SampleFaultTest,
                         testing::Values(FaultCase{"16 bits", SF_FORMAT_PCM_16, 6},
                                         FaultCase{"24 bits", SF_FORMAT_PCM_24, 6},
                                         FaultCase{"float", SF_FORMAT_FLOAT, 0}),
                         [](const auto& info) { return std::to_string(info.index); });

class DamagedInputTest : public FileRenderTest, public testing::WithParamInterface<FileType> {
 protected:
  // A file of 20000 frames cut off a little past half way.
  std::string CutFile() {
    const std::string whole = folder_ / (std::string("whole.") + GetParam().name);
    const std::string cut = folder_ / (std::string("cut.") + GetParam().name);
    WriteSound(whole, TestTones(2, GetParam().format, 20000));
    std::filesystem::copy_file(whole, cut);
    // The cut keeps 60% of the whole file's bytes, header included, so the frames left depend on
    // the format; 8000 to 14000 of 20000 are accepted.
    std::filesystem::resize_file(cut, std::filesystem::file_size(whole) * 6 / 10);
    return cut;
  }
};

TEST_P(DamagedInputTest, RendersAsFarAsItGoesAndSaysHowFarThatWas) {
  const std::string cut = CutFile();
  const host::RenderReport report = Render(Request(cut, folder_ / "out.wav"));
  EXPECT_GT(report.frames, 8000);
  EXPECT_LT(report.frames, 14000);
  // The output holds exactly the frames read, in two channels.
  EXPECT_EQ(ReadSound(folder_ / "out.wav").samples.size(), 2u * report.frames);
  ASSERT_EQ(report.warnings.size(), 1u);
  // rfind from position 0 matches only at the start, so the warning must begin with the path and
  // both frame counts and may go on after them.
  EXPECT_EQ(report.warnings[0].rfind(cut + " ends early: 20000 frames expected, " +
                                         std::to_string(report.frames) + " read",
                                     0),
            0u)
      << report.warnings[0];
}

TEST_P(DamagedInputTest, IsAnErrorWhenStrict) {
  host::RenderRequest request = Request(CutFile(), folder_ / "out.wav");
  request.strict = true;
  ExpectRefused(request, "frames expected");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out.wav"));
}

INSTANTIATE_TEST_SUITE_P(Formats, DamagedInputTest,
                         testing::Values(FileType{"wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, false},
                                         FileType{"aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, false},
                                         FileType{"rf64", SF_FORMAT_RF64 | SF_FORMAT_FLOAT, false},
                                         FileType{"flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16,
                                                  false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Peak in dB of interleaved 48 kHz stereo samples between two times in seconds: 0.9 to 1.0 covers
// indices 86400 to 95999; a silent stretch gives log10(0), minus infinity.
double PeakDb(const std::vector<double>& samples, double from, double to) {
  double peak = 0.0;
  for (auto i = static_cast<std::size_t>(from * 48000 * 2); i < to * 48000 * 2; ++i) {
    peak = std::max(peak, std::abs(samples[i]));
  }
  return 20 * std::log10(peak);
}

// A leveller starts with no gain reduction: without a pre-roll the first
// milliseconds of a loud file pass almost untouched.
TEST_F(FileRenderTest, PreRollLetsThePluginSettleBeforeTheFirstSample) {
  // Peak=7 on the leveller, rendered once cold and once after half a second of pre-roll.
  WriteSound(folder_ / "in.wav", host_test::Sine());
  host::RenderRequest request = Request(folder_ / "in.wav", folder_ / "cold.wav");
  request.plugin = host_test::kZeftPlugin;
  request.settings = {"Peak=7"};
  Render(request);
  request.output = folder_ / "settled.wav";
  request.preRollSeconds = 0.5;
  Render(request);
  const std::vector<double> cold = ReadSound(folder_ / "cold.wav").samples;
  const std::vector<double> settled = ReadSound(folder_ / "settled.wav").samples;
  const double steady = PeakDb(cold, 0.9, 1.0);
  EXPECT_NEAR(PeakDb(settled, 0.9, 1.0), steady, 0.1);
  // Cold, the first 10 ms peak over 6 dB above the settled level; with pre-roll they stay within
  // 0.5 dB of it, and both ends match within 0.1 dB.
  EXPECT_GT(PeakDb(cold, 0.0, 0.01), steady + 6.0);
  EXPECT_LT(PeakDb(settled, 0.0, 0.01), steady + 0.5);
}

TEST_F(FileRenderTest, AWholeFileGivesNoWarning) {
  WriteSound(folder_ / "in.wav", TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
  // A complete input with ordinary samples must render without a single warning.
  EXPECT_TRUE(Render(Request(folder_ / "in.wav", folder_ / "out.wav")).warnings.empty());
}

}  // namespace
