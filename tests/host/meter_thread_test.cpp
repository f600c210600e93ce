// SPDX-License-Identifier: GPL-3.0-or-later
// Measuring on other threads gives the figures one thread would: the
// render's meter thread, and `compare` measuring both files at once. Built
// on its own so that it runs under ThreadSanitizer.
#include "host/meter_thread.h"

#include <gtest/gtest.h>

#include "host/music_signal.h"
#include "host_test_support.h"

namespace {

// Copies the two channels into one vector in frame order, left then right for each frame. The loop
// runs over the left channel's length, so the right channel must be at least as long.
std::vector<double> Interleaved(const host::StereoSignal& music) {
  std::vector<double> samples;
  for (std::size_t i = 0; i < music.left.size(); ++i) {
    samples.push_back(music.left[i]);
    samples.push_back(music.right[i]);
  }
  return samples;
}

// Uses exact equality rather than a tolerance, so the threaded figures must be bit for bit the
// same as the reference's. The window counts are checked with ASSERT first, so the loop below
// never indexes past the shorter list. Each window mismatch is reported with its index.
void ExpectSameLevels(const host::SignalMeter& measured, const host::SignalMeter& reference) {
  const host::Levels a = measured.Result();
  const host::Levels b = reference.Result();
  EXPECT_EQ(a.peakDb, b.peakDb);
  EXPECT_EQ(a.rmsDb, b.rmsDb);
  EXPECT_EQ(a.loudness.integratedLufs, b.loudness.integratedLufs);
  EXPECT_EQ(a.loudness.rangeLu, b.loudness.rangeLu);
  EXPECT_EQ(a.loudness.truePeakDbtp, b.loudness.truePeakDbtp);
  ASSERT_EQ(measured.Windows().size(), reference.Windows().size());
  for (std::size_t i = 0; i < reference.Windows().size(); ++i) {
    EXPECT_EQ(measured.Windows()[i].rmsDb, reference.Windows()[i].rmsDb) << i;
  }
}

// Blocks of many sizes, some far smaller and some larger than a hand-over.
TEST(MeterThreadTest, MeasuresAsTheRenderingThreadWould) {
  const std::vector<double> samples = Interleaved(host::GenerateMusic(48000));
  // There are two interleaved channels, so the frame count is half the sample count.
  const auto frames = static_cast<std::int64_t>(samples.size() / 2);
  host::SignalMeter reference(48000, 2);
  reference.Add(samples.data(), frames);
  host::MeterThread meter(48000, 2);
  std::int64_t at = 0;
  // The block sizes run 1, 4, 13, 40, 121, 364, 1093, 3280, 9841, 29524, then wrap (88573 % 40009
  // + 1 = 8556), so the sizes keep changing instead of growing forever. The min below clips the
  // last block to the frames that are left.
  for (std::int64_t block = 1; at < frames; block = block * 3 % 40009 + 1) {
    const std::int64_t count = std::min(block, frames - at);
    // The offset is the frame index times two, because each frame holds two samples.
    meter.Add(&samples[static_cast<std::size_t>(at * 2)], count);
    at += count;
  }
  // Finish yields the accumulated meter, which is compared with the meter that saw all the samples
  // in one call.
  ExpectSameLevels(meter.Finish(), reference);
}

TEST(MeterThreadTest, CompareMeasuresBothFilesAtOnceAsOneThreadWould) {
  host_test::ScratchFolder folder;
  // Stored as 32-bit float WAV, which is why the references below measure the samples read back
  // from disk and not the generated doubles.
  const host_test::Sound sound{{48000, 2, SF_FORMAT_WAV | SF_FORMAT_FLOAT},
                               Interleaved(host::GenerateMusic(48000))};
  host_test::WriteSound(folder / "in.wav", sound);
  host_test::Sound quieter = sound;
  // Halving every sample lowers the levels by about 6 dB. The two files then give different
  // figures, so a swap of input and output would fail the checks.
  for (double& x : quieter.samples) x *= 0.5;
  host_test::WriteSound(folder / "out.wav", quieter);
  const host::LevelTimeline timeline = host::ReadLevelTimeline(folder / "in.wav", folder / "out.wav");
  // Each side of the timeline is paired with the file it should describe and checked against a
  // single-threaded SignalMeter over that file.
  for (const auto& [levels, path] :
       {std::pair{timeline.input, folder / "in.wav"}, {timeline.output, folder / "out.wav"}}) {
    const host_test::Sound read = host_test::ReadSound(path);
    host::SignalMeter reference(48000, 2);
    reference.Add(read.samples.data(), static_cast<std::int64_t>(read.samples.size() / 2));
    // Exact equality again: measuring both files at once must not change a single figure.
    EXPECT_EQ(levels.loudness.integratedLufs, reference.Result().loudness.integratedLufs);
    EXPECT_EQ(levels.loudness.truePeakDbtp, reference.Result().loudness.truePeakDbtp);
    EXPECT_EQ(levels.rmsDb, reference.Result().rmsDb);
  }
}

}  // namespace
