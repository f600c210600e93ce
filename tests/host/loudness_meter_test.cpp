// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/loudness_meter.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <vector>

#include "host/music_signal.h"

namespace {

struct Signal {
  int sampleRate = 48000;
  int channels = 2;
  std::vector<double> samples;  // interleaved
};

Signal Music(int sampleRate) {
  const host::StereoSignal music = host::GenerateMusic(sampleRate);
  Signal signal{sampleRate, 2, {}};
  for (std::size_t i = 0; i < music.left.size(); ++i) {
    signal.samples.push_back(music.left[i]);
    signal.samples.push_back(music.right[i]);
  }
  return signal;
}

// `seconds` of a sine on every channel, its amplitude given per second.
Signal Tone(int sampleRate, int channels, double hz, double phase, double seconds,
            const std::function<double(double)>& amplitude) {
  Signal signal{sampleRate, channels, {}};
  for (int i = 0; i < sampleRate * seconds; ++i) {
    const double t = static_cast<double>(i) / sampleRate;
    const double x = amplitude(t) * std::sin(2 * M_PI * hz * t + phase);
    for (int c = 0; c < channels; ++c) signal.samples.push_back(x);
  }
  return signal;
}

Signal ClippedNoise(int sampleRate) {
  Signal signal{sampleRate, 2, {}};
  std::mt19937 random(7);
  std::normal_distribution<double> noise(0.0, 0.3);
  for (int i = 0; i < sampleRate * 5 * 2; ++i) {
    signal.samples.push_back(std::clamp(noise(random), -0.5, 0.5));
  }
  return signal;
}

host::Loudness Measure(const Signal& signal) {
  host::LoudnessMeter meter(signal.sampleRate, signal.channels);
  // Blocks of an odd size, so that none lines up with the 100 ms steps.
  constexpr std::int64_t kBlock = 1000 + 7;
  const auto frames = static_cast<std::int64_t>(signal.samples.size()) / signal.channels;
  for (std::int64_t at = 0; at < frames; at += kBlock) {
    meter.Add(&signal.samples[static_cast<std::size_t>(at * signal.channels)],
              std::min(kBlock, frames - at));
  }
  return meter.Result();
}

// The figures zeft-host reported before it measured true peak and range
// itself: libebur128 doing all three.
struct LibraryFigures {
  double integratedLufs;
  double truePeakDb;
};

LibraryFigures MeasureWithLibrary(const Signal& signal) {
  ebur128_state* state = ebur128_init(static_cast<unsigned>(signal.channels), signal.sampleRate,
                                      EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
  ebur128_add_frames_double(state, signal.samples.data(), signal.samples.size() / signal.channels);
  LibraryFigures figures{};
  ebur128_loudness_global(state, &figures.integratedLufs);
  double peak = 0.0;
  for (int c = 0; c < signal.channels; ++c) {
    double channelPeak = 0.0;
    ebur128_true_peak(state, static_cast<unsigned>(c), &channelPeak);
    peak = std::max(peak, channelPeak);
  }
  ebur128_destroy(&state);
  figures.truePeakDb = host::Decibels(peak);
  return figures;
}

struct FixedSignal {
  const char* what;
  std::function<Signal()> make;
};

class LibraryAgreementTest : public testing::TestWithParam<FixedSignal> {};

TEST_P(LibraryAgreementTest, IntegratedLoudnessAndTruePeakMatchTheLibrarysOwn) {
  const Signal signal = GetParam().make();
  const LibraryFigures library = MeasureWithLibrary(signal);
  const host::Loudness ours = Measure(signal);
  EXPECT_NEAR(ours.integratedLufs, library.integratedLufs, 0.01);
  EXPECT_NEAR(ours.truePeakDbtp, library.truePeakDb, 0.05);
}

const auto kFlat = [](double) { return 1.0; };

INSTANTIATE_TEST_SUITE_P(
    Signals, LibraryAgreementTest,
    testing::Values(
        FixedSignal{"music at 48 kHz", [] { return Music(48000); }},
        FixedSignal{"music at 44.1 kHz", [] { return Music(44100); }},
        FixedSignal{"music at 96 kHz, oversampled twice", [] { return Music(96000); }},
        // A quarter of the rate at 45 degrees: every sample 3 dB below the peak.
        FixedSignal{"inter-sample peaks",
                    [] { return Tone(48000, 2, 12000.0, M_PI / 4, 5.0, kFlat); }},
        FixedSignal{"a sixth of the rate",
                    [] { return Tone(48000, 2, 8000.0, 0.0, 5.0, kFlat); }},
        FixedSignal{"mono 997 Hz at 44.1 kHz",
                    [] { return Tone(44100, 1, 997.0, 0.0, 5.0, [](double) { return 0.9; }); }},
        FixedSignal{"clipped noise", [] { return ClippedNoise(48000); }}),
    [](const auto& info) { return std::to_string(info.index); });

// A sixth of the rate from phase 0: the samples fall at most at sin 60
// degrees, 1.25 dB below the peak between them. The filter's ripple reads
// up to 0.4 dB high this close to the top of the band, as the library's does.
TEST(TruePeakTest, FindsThePeakBetweenSamples) {
  const Signal signal = Tone(48000, 2, 8000.0, 0.0, 1.0, [](double) { return 0.5; });
  const double samplePeak = host::Decibels(0.5 * std::sin(M_PI / 3));
  const double truePeak = Measure(signal).truePeakDbtp;
  EXPECT_GT(truePeak, samplePeak + 1.0);
  EXPECT_NEAR(truePeak, host::Decibels(0.5), 0.4);
}

// Two levels 20 dB apart, the louder in bursts of `burst` seconds every
// `period`, starting at `start`. With bursts short and far enough apart,
// some short-term (3 s) blocks hold a whole burst and some none, so the
// 95th and 10th percentiles are those two values:
// 10 log10((burst a + (3 - burst) b) / 3b), a and b the two energies.
struct RangeCase {
  const char* what;
  double burst;
  double period;
  double start;
  double rangeLu;
};

class LoudnessRangeTest : public testing::TestWithParam<RangeCase> {};

TEST_P(LoudnessRangeTest, ReadsTheRangeOfAlternatingLevels) {
  const RangeCase& test = GetParam();
  const Signal signal = Tone(48000, 2, 1000.0, 0.0, 60.0, [&](double t) {
    return std::fmod(t - test.start + test.period, test.period) < test.burst ? 0.5 : 0.05;
  });
  EXPECT_NEAR(Measure(signal).rangeLu, test.rangeLu, 0.1);
}

// Blocks a second apart never see the 0.7 s between bursts that holds none,
// and read 2.6 LU for the first case.
INSTANTIATE_TEST_SUITE_P(
    Bursts, LoudnessRangeTest,
    testing::Values(RangeCase{"0.3 s every 4 s", 0.3, 4.0, 0.85,
                              10.0 * std::log10((0.3 * 100.0 + 2.7) / 3.0)},
    // Held long enough that every hop sees both levels for most blocks.
                    RangeCase{"10 s every 20 s", 10.0, 20.0, 0.0, 20.0}),
    [](const auto& info) { return std::to_string(info.index); });

}  // namespace
