// SPDX-License-Identifier: GPL-3.0-or-later
// The format an output is written in: what its name or --type asks for,
// checked with the library's encoder.
#include "host/audio_format.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include "host/host_error.h"

namespace {

// Checks how OutputFormat picks an output's container and sample encoding from its name, a --type
// and an asked sample format, given the input's rate, channels and format. A chosen type overrides
// the extension, standard output and names without an extension follow their own rows, and
// encodings a container cannot hold are replaced. Rate and channels must come back unchanged. A
// second table checks that choices which cannot be written throw HostError before anything is
// written, with text saying why.
constexpr int kRate = 48000;

// One row: a label, the input's format, the name, type and sample format asked for, and the format
// OutputFormat must return.
struct Choice {
  const char* what;
  int input;  // at 48 kHz, stereo
  host::OutputChoice choice;
  int expected;
};

class OutputFormatTest : public testing::TestWithParam<Choice> {};

TEST_P(OutputFormatTest, IsWhatTheNameOrTypeAsksFor) {
  const host::AudioFormat format =
      host::OutputFormat({kRate, 2, GetParam().input}, GetParam().choice, 2);
  // Printed in hex on failure, so container and encoding bits can be read apart.
  EXPECT_EQ(format.format, GetParam().expected) << std::hex << format.format;
  EXPECT_EQ(format.sampleRate, kRate);
  EXPECT_EQ(format.channels, 2);
}

constexpr int kWav16 = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
constexpr int kWav24 = SF_FORMAT_WAV | SF_FORMAT_PCM_24;

// Extension case does not matter; float into FLAC becomes 24-bit; --type wins over the extension
// and may start with a dot; "-" writes 16-bit WAV even from FLAC; no extension keeps the input's
// container and byte-order bits; an asked sample format replaces the default; lossy input gives
// 24-bit PCM, 16-bit ALAC and A-law give 16-bit. Rows are named by index because labels hold
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Names, OutputFormatTest,
    testing::Values(
        Choice{"wav", kWav16, {"out.wav", "", 0}, kWav16},
        Choice{"extension in capitals", kWav16, {"OUT.WAV", "", 0}, kWav16},
        Choice{"w64", kWav24, {"out.w64", "", 0}, SF_FORMAT_W64 | SF_FORMAT_PCM_24},
        Choice{"rf64", kWav24, {"out.rf64", "", 0}, SF_FORMAT_RF64 | SF_FORMAT_PCM_24},
        Choice{"aiff", kWav24, {"out.aiff", "", 0}, SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        Choice{"aif",
               SF_FORMAT_WAV | SF_FORMAT_FLOAT,
               {"out.aif", "", 0},
               SF_FORMAT_AIFF | SF_FORMAT_FLOAT},
        Choice{"caf", kWav16, {"out.caf", "", 0}, SF_FORMAT_CAF | SF_FORMAT_PCM_16},
        Choice{"flac holds no float",
               SF_FORMAT_WAV | SF_FORMAT_FLOAT,
               {"out.flac", "", 0},
               SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        Choice{"ogg", kWav16, {"out.ogg", "", 0}, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        Choice{"oga", kWav16, {"out.oga", "", 0}, SF_FORMAT_OGG | SF_FORMAT_VORBIS},
        Choice{"opus", kWav16, {"out.opus", "", 0}, SF_FORMAT_OGG | SF_FORMAT_OPUS},
        Choice{"mp3", kWav16, {"out.mp3", "", 0}, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
        Choice{"type over the extension",
               kWav16,
               {"out.wav", "flac", 0},
               SF_FORMAT_FLAC | SF_FORMAT_PCM_16},
        Choice{"type with a dot", kWav16, {"out", ".opus", 0}, SF_FORMAT_OGG | SF_FORMAT_OPUS},
        Choice{"standard output", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, {"-", "", 0}, kWav16},
        Choice{"no extension keeps the input's type and byte order",
               SF_FORMAT_AIFF | SF_FORMAT_PCM_24 | SF_ENDIAN_LITTLE,
               {"out", "", 0},
               SF_FORMAT_AIFF | SF_FORMAT_PCM_24 | SF_ENDIAN_LITTLE},
        Choice{"sample format asked for",
               kWav16,
               {"out.flac", "", SF_FORMAT_PCM_24},
               SF_FORMAT_FLAC | SF_FORMAT_PCM_24},
        Choice{"Vorbis to wav", SF_FORMAT_OGG | SF_FORMAT_VORBIS, {"out.wav", "", 0}, kWav24},
        Choice{"MP3 to aiff",
               SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III,
               {"out.aiff", "", 0},
               SF_FORMAT_AIFF | SF_FORMAT_PCM_24},
        Choice{"16-bit ALAC to wav", SF_FORMAT_CAF | SF_FORMAT_ALAC_16, {"out.wav", "", 0}, kWav16},
        Choice{"ALAC kept in its own container",
               SF_FORMAT_CAF | SF_FORMAT_ALAC_16,
               {"out.caf", "", 0},
               SF_FORMAT_CAF | SF_FORMAT_ALAC_16},
        Choice{"A-law to wav", SF_FORMAT_AU | SF_FORMAT_ALAW, {"out.wav", "", 0}, kWav16}),
    [](const auto& info) { return std::to_string(info.index); });

// A choice that must be refused: the sample rate asked for, the choice, and text the error message
// must contain.
struct Refusal {
  const char* what;
  int sampleRate;
  host::OutputChoice choice;
  const char* message;
};

class RefusedFormatTest : public testing::TestWithParam<Refusal> {};

TEST_P(RefusedFormatTest, SaysWhyBeforeAnythingIsWritten) {
  // Any return from OutputFormat fails the test; a HostError passes only when its text contains
  // the expected part, which may be followed by more.
  try {
    host::OutputFormat({GetParam().sampleRate, 2, kWav16}, GetParam().choice, 2);
    FAIL() << GetParam().what << " was accepted";
  } catch (const host::HostError& error) {
    EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
        << error.what();
  }
}

// Unknown extensions and types are named along with the list of writable ones, which includes the
// lossy types; a lossy type refuses a sample format; MP3 and Opus refuse rates their codecs lack;
// .sd2 is refused.
INSTANTIATE_TEST_SUITE_P(
    Choices, RefusedFormatTest,
    testing::Values(
        Refusal{"unknown extension",
                kRate,
                {"out.xyz", "", 0},
                "out.xyz: zeft-host cannot write .xyz files (it writes .aif .aiff .au"},
        Refusal{"unknown type", kRate, {"out.wav", "mp4", 0}, "cannot write .mp4 files"},
        Refusal{"the list names the lossy types",
                kRate,
                {"out.xyz", "", 0},
                ".mp3 .mpc .oga .ogg .opus"},
        Refusal{"sample format of a lossy type",
                kRate,
                {"out.mp3", "", SF_FORMAT_PCM_16},
                "out.mp3: MPEG-1/2 Audio, MPEG Layer III files cannot hold that sample format"},
        Refusal{"MP3 at 96 kHz",
                96000,
                {"out.mp3", "", 0},
                "out.mp3: cannot write MPEG-1/2 Audio, MPEG Layer III at 96000 Hz: MPEG-1/2/2.5 "
                "only supports sample rates of"},
        Refusal{"Opus at 44.1 kHz",
                44100,
                {"out.opus", "", 0},
                "Opus only supports sample rates of 8000, 12000, 16000, 24000, and 48000"},
        Refusal{"Sound Designer II", kRate, {"out.sd2", "", 0}, "cannot write .sd2 files"}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
