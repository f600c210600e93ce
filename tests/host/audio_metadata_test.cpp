// SPDX-License-Identifier: GPL-3.0-or-later
// Text metadata and the broadcast extension travel from an input to its
// render where the output's format holds them.
#include "host/audio_metadata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "host/file_render.h"
#include "host/riff_info.h"
#include "host_test_support.h"

namespace {

using host_test::ScratchFolder;

using Broadcast = SF_BROADCAST_INFO_VAR(1024);

// Writes WAV inputs carrying text fields, a broadcast extension, INFO items, an iXML chunk and cue
// markers, renders them with the test plug-in into other formats through RenderFile, and reads
// both ends back with ReadMetadata and sf_command. Whatever the output holds must match the input;
// whatever it cannot hold must be named, all together, in a single warning of the report.
// WriteTaggedWav and WriteMarkedWav make the inputs, ReadBack and MetadataOf read files, and
// Render builds the request. kTexts are the five text fields every tagged input carries.
const std::vector<host::TextField> kTexts = {
    {SF_STR_TITLE, "Take 3"},    {SF_STR_ARTIST, "The Levellers"}, {SF_STR_COMMENT, "room mics"},
    {SF_STR_DATE, "2024-05-01"}, {SF_STR_SOFTWARE, "recorder 2"},
};

// A broadcast WAV recorded 7 hours into the day at 48 kHz.
constexpr std::uint64_t kTimeReference = 7ull * 3600 * 48000;

void WriteTaggedWav(const std::string& path) {
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
  // An ASSERT here returns from this helper only, not from the calling test.
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  for (const host::TextField& field : kTexts) sf_set_string(file, field.type, field.text.c_str());
  Broadcast bext{};
  std::strcpy(bext.description, "Scene 12");
  std::strcpy(bext.originator, "Field recorder");
  // 7 × 3600 × 48000 is 1209600000 samples, below 2^32, so the low word holds all of it and the
  // high word is 0; joining both words on read checks the split anyway.
  bext.time_reference_low = static_cast<std::uint32_t>(kTimeReference);
  bext.time_reference_high = static_cast<std::uint32_t>(kTimeReference >> 32);
  ASSERT_EQ(sf_command(file, SFC_SET_BROADCAST_INFO, &bext, sizeof bext), SF_TRUE);
  // 4800 stereo frames, a tenth of a second at 48 kHz, interleaved as 9600 values.
  const std::vector<double> silence(2 * 4800, 0.0);
  sf_writef_double(file, silence.data(), 4800);
  sf_close(file);
}

// What ReadBack finds: the text fields, whether a broadcast extension came back, and its contents.
struct Read {
  std::vector<host::TextField> texts;
  bool hasBroadcast = false;
  Broadcast bext{};
};

Read ReadBack(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  Read read;
  // An output that cannot be opened reads as no text and no broadcast extension, so the checks
  // that follow fail instead of reading a null file.
  if (file == nullptr) return read;
  read.texts = host::ReadMetadata(file).texts;
  read.hasBroadcast =
      sf_command(file, SFC_GET_BROADCAST_INFO, &read.bext, sizeof read.bext) == SF_TRUE;
  sf_close(file);
  return read;
}

// Renders in.wav of the folder into the named output with the test plug-in, leaving the request's
// other fields as they are and reporting no progress.
host::RenderReport Render(const ScratchFolder& folder, const std::string& output) {
  host::RenderRequest request;
  request.plugin = host_test::kTestPlugin;
  request.input = folder / "in.wav";
  request.output = folder / output;
  host_test::SilentProgress progress;
  return host::RenderFile(request, progress);
}

TEST(AudioMetadataTest, CarriesTextAndTheBroadcastExtensionToAWav) {
  ScratchFolder folder;
  WriteTaggedWav(folder / "in.wav");
  EXPECT_TRUE(Render(folder, "out.wav").warnings.empty());
  const Read read = ReadBack(folder / "out.wav");
  EXPECT_EQ(read.texts.size(), kTexts.size());
  // The text fields must come back equal to the input's and in the same order.
  EXPECT_EQ(read.texts, ReadBack(folder / "in.wav").texts);
  ASSERT_TRUE(read.hasBroadcast);
  EXPECT_STREQ(read.bext.description, "Scene 12");
  EXPECT_STREQ(read.bext.originator, "Field recorder");
  // Joining the high and low words gives back the full time reference.
  EXPECT_EQ(read.bext.time_reference_low | std::uint64_t{read.bext.time_reference_high} << 32,
            kTimeReference);
}

TEST(AudioMetadataTest, CarriesWhatAFlacHoldsAndNamesWhatItCannot) {
  ScratchFolder folder;
  WriteTaggedWav(folder / "in.wav");
  const host::RenderReport report = Render(folder, "out.flac");
  const Read read = ReadBack(folder / "out.flac");
  // FLAC keeps at least the title, drops the broadcast extension, and the one warning names only
  // that.
  EXPECT_NE(std::find(read.texts.begin(), read.texts.end(), kTexts[0]), read.texts.end());
  EXPECT_FALSE(read.hasBroadcast);
  EXPECT_EQ(report.warnings,
            std::vector<std::string>{folder / "out.flac" +
                                     " cannot hold the input's bext; it was left out"});
}

TEST(AudioMetadataTest, NamesEveryFieldAFormatWithoutMetadataCannotHold) {
  ScratchFolder folder;
  WriteTaggedWav(folder / "in.wav");
  const host::RenderReport report = Render(folder, "out.au");
  // AU keeps no metadata: the one warning names all five text fields and bext, in its own order
  // rather than kTexts'.
  EXPECT_EQ(report.warnings,
            std::vector<std::string>{folder / "out.au" +
                                     " cannot hold the input's title, software, artist, comment, "
                                     "date and bext; they were left out"});
}

// libsndfile takes these fields for AIFF without an error, and drops them.
TEST(AudioMetadataTest, NamesFieldsTheLibraryWouldDropSilently) {
  ScratchFolder folder;
  WriteTaggedWav(folder / "in.wav");
  const host::RenderReport report = Render(folder, "out.aiff");
  EXPECT_EQ(report.warnings,
            std::vector<std::string>{folder / "out.aiff" +
                                     " cannot hold the input's date and bext; they were left out"});
  // Only the date is missing from the AIFF read back, leaving four of the five fields.
  EXPECT_EQ(ReadBack(folder / "out.aiff").texts.size(), kTexts.size() - 1);
}

// A WAV with what libsndfile has no text field for: INFO items beyond its
// nine, iXML, and cue markers with their labels.
constexpr char kIxml[] = "<BWFXML><SCENE>12</SCENE></BWFXML>";

// InfoList turns name and text pairs into the bytes stored below as the LIST chunk.
std::vector<unsigned char> Bytes(const std::vector<host::InfoItem>& items) {
  return host::InfoList(items);
}

void AddChunk(SNDFILE* file, const char* id, std::vector<unsigned char> data) {
  SF_CHUNK_INFO chunk{};
  // snprintf keeps the id terminated inside chunk.id, and id_size says that four characters of it
  // count.
  std::snprintf(chunk.id, sizeof chunk.id, "%s", id);
  chunk.id_size = 4;
  chunk.datalen = static_cast<unsigned>(data.size());
  // chunk.data points into data, this function's own parameter, which lives until sf_set_chunk has
  // returned.
  chunk.data = data.data();
  ASSERT_EQ(sf_set_chunk(file, &chunk), SF_ERR_NO_ERROR);
}

void WriteMarkedWav(const std::string& path) {
  SF_INFO info{};
  info.samplerate = 48000;
  info.channels = 2;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_24;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  sf_set_string(file, SF_STR_TITLE, "Take 3");
  AddChunk(file, "LIST", Bytes({{"ITCH", "Ann"}, {"IENG", "Bo"}}));
  // Built from the whole array, so the terminating zero byte is part of the chunk.
  AddChunk(file, "iXML", std::vector<unsigned char>(std::begin(kIxml), std::end(kIxml)));
  SF_CUES cues{};
  cues.cue_count = 2;
  for (std::uint32_t i = 0; i < 2; ++i) {
    cues.cue_points[i].indx = static_cast<std::int32_t>(i + 1);
    // Cue 1 sits at sample 1000 and cue 2 at 3000, each pointing into the data chunk with the same
    // position and sample offset.
    cues.cue_points[i].position = cues.cue_points[i].sample_offset = 1000 + 2000 * i;
    std::memcpy(&cues.cue_points[i].fcc_chunk, "data", 4);
  }
  ASSERT_EQ(sf_command(file, SFC_SET_CUE, &cues, sizeof cues), SF_TRUE);
  const std::vector<double> silence(2 * 4800, 0.0);
  sf_writef_double(file, silence.data(), 4800);
  sf_close(file);
}

host::AudioMetadata MetadataOf(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (file == nullptr) return {};
  host::AudioMetadata metadata = host::ReadMetadata(file);
  sf_close(file);
  return metadata;
}

struct MarkedCase {
  const char* output;
  bool cuesKept;
  bool chunksKept;
  const char* note;  // what the output cannot hold, or empty
};

class MarkedWavTest : public testing::TestWithParam<MarkedCase> {};

TEST_P(MarkedWavTest, CarriesMarkersAndChunksOrNamesThemInOneNote) {
  ScratchFolder folder;
  WriteMarkedWav(folder / "in.wav");
  const host::RenderReport report = Render(folder, GetParam().output);
  const std::string note = GetParam().note;
  // With no note the report must hold no warnings; with one, exactly one warning, made of the
  // output path followed by the note.
  EXPECT_EQ(report.warnings,
            note.empty() ? std::vector<std::string>{}
                         : std::vector<std::string>{folder / GetParam().output +
                                                    " cannot hold the input's " + note});
  const host::AudioMetadata in = MetadataOf(folder / "in.wav");
  const host::AudioMetadata out = MetadataOf(folder / GetParam().output);
  // The input itself must hold two raw chunks, or comparing them with the output would prove
  // nothing.
  ASSERT_EQ(in.chunks.size(), 2u);
  if (GetParam().cuesKept) {
    // The cue bytes are read as an SF_CUES; the count and offsets written by WriteMarkedWav must
    // survive.
    const auto* cues = reinterpret_cast<const SF_CUES*>(out.cues.data());
    ASSERT_FALSE(out.cues.empty());
    ASSERT_EQ(cues->cue_count, 2u);
    EXPECT_EQ(cues->cue_points[0].sample_offset, 1000u);
    EXPECT_EQ(cues->cue_points[1].sample_offset, 3000u);
  }
  if (GetParam().chunksKept) {
    ASSERT_EQ(out.chunks.size(), in.chunks.size());
    // Chunks are compared in order, by name and by bytes.
    for (std::size_t i = 0; i < in.chunks.size(); ++i) {
      EXPECT_EQ(out.chunks[i].name, in.chunks[i].name);
      EXPECT_EQ(out.chunks[i].data, in.chunks[i].data);
    }
  }
}

// WAV keeps everything; AIFF keeps the cues but names the iXML and both INFO items; FLAC keeps
// neither and names the cue markers as well.
INSTANTIATE_TEST_SUITE_P(
    Outputs, MarkedWavTest,
    testing::Values(MarkedCase{"out.wav", true, true, ""},
                    MarkedCase{"out.aiff", true, false,
                               "iXML and INFO ITCH, INFO IENG; they were left out"},
                    MarkedCase{"out.flac", false, false,
                               "cue markers, iXML and INFO ITCH, INFO IENG; they were left out"}),
    [](const auto& info) { return std::to_string(info.index); });

TEST(AudioMetadataTest, SaysWhatLibsndfileCannotReadOfTaggedFlac) {
  ScratchFolder folder;
  WriteTaggedWav(folder / "in.wav");
  // Makes a FLAC carrying the tagged WAV's fields, then renders that FLAC; the one warning must
  // say which of its tags libsndfile could not read.
  Render(folder, "tagged.flac");
  host::RenderRequest request;
  request.plugin = host_test::kTestPlugin;
  request.input = folder / "tagged.flac";
  request.output = folder / "out.flac";
  host_test::SilentProgress progress;
  const host::RenderReport report = host::RenderFile(request, progress);
  ASSERT_EQ(report.warnings.size(), 1u);
  EXPECT_NE(report.warnings[0].find("libsndfile reads only the title"), std::string::npos);
  EXPECT_NE(report.warnings[0].find("(ISRC, COMPOSER, ALBUMARTIST"), std::string::npos);
}

}  // namespace
