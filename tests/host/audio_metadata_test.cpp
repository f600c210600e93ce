// SPDX-License-Identifier: GPL-3.0-or-later
// Text metadata and the broadcast extension travel from an input to its
// render where the output's format holds them.
#include "host/audio_metadata.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "host/file_render.h"
#include "host_test_support.h"

namespace {

using host_test::ScratchFolder;

using Broadcast = SF_BROADCAST_INFO_VAR(1024);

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
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  for (const host::TextField& field : kTexts) sf_set_string(file, field.type, field.text.c_str());
  Broadcast bext{};
  std::strcpy(bext.description, "Scene 12");
  std::strcpy(bext.originator, "Field recorder");
  bext.time_reference_low = static_cast<std::uint32_t>(kTimeReference);
  bext.time_reference_high = static_cast<std::uint32_t>(kTimeReference >> 32);
  ASSERT_EQ(sf_command(file, SFC_SET_BROADCAST_INFO, &bext, sizeof bext), SF_TRUE);
  const std::vector<double> silence(2 * 4800, 0.0);
  sf_writef_double(file, silence.data(), 4800);
  sf_close(file);
}

struct Read {
  std::vector<host::TextField> texts;
  bool hasBroadcast = false;
  Broadcast bext{};
};

Read ReadBack(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  Read read;
  if (file == nullptr) return read;
  read.texts = host::ReadMetadata(file).texts;
  read.hasBroadcast =
      sf_command(file, SFC_GET_BROADCAST_INFO, &read.bext, sizeof read.bext) == SF_TRUE;
  sf_close(file);
  return read;
}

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
  EXPECT_EQ(read.texts, ReadBack(folder / "in.wav").texts);
  ASSERT_TRUE(read.hasBroadcast);
  EXPECT_STREQ(read.bext.description, "Scene 12");
  EXPECT_STREQ(read.bext.originator, "Field recorder");
  EXPECT_EQ(read.bext.time_reference_low | std::uint64_t{read.bext.time_reference_high} << 32,
            kTimeReference);
}

TEST(AudioMetadataTest, CarriesWhatAFlacHoldsAndNamesWhatItCannot) {
  ScratchFolder folder;
  WriteTaggedWav(folder / "in.wav");
  const host::RenderReport report = Render(folder, "out.flac");
  const Read read = ReadBack(folder / "out.flac");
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
  EXPECT_EQ(report.warnings.size(), kTexts.size() + 1);
  EXPECT_EQ(report.warnings.front(),
            folder / "out.au" + " cannot hold the input's title; it was left out");
}

}  // namespace
