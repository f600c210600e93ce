// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/loudness_meter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/host_error.h"

namespace host {
namespace {

constexpr int kModes = EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK;

}  // namespace

double Decibels(double amplitude) {
  return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

void LoudnessMeter::Release::operator()(ebur128_state* state) const { ebur128_destroy(&state); }

LoudnessMeter::LoudnessMeter(int sampleRate, int channels)
    : state_(ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate),
                          kModes)),
      channels_(channels) {
  if (state_ == nullptr) {
    throw HostError("cannot measure loudness at " + std::to_string(sampleRate) + " Hz with " +
                    std::to_string(channels) + " channels");
  }
}

LoudnessMeter::~LoudnessMeter() = default;
LoudnessMeter::LoudnessMeter(LoudnessMeter&&) noexcept = default;
LoudnessMeter& LoudnessMeter::operator=(LoudnessMeter&&) noexcept = default;

void LoudnessMeter::Add(const double* interleaved, std::int64_t frames) {
  if (frames > 0) {
    ebur128_add_frames_double(state_.get(), interleaved, static_cast<std::size_t>(frames));
  }
}

Loudness LoudnessMeter::Result() const {
  Loudness result;
  ebur128_state* state = state_.get();
  if (ebur128_loudness_global(state, &result.integratedLufs) != EBUR128_SUCCESS) {
    result.integratedLufs = -std::numeric_limits<double>::infinity();
  }
  if (ebur128_loudness_range(state, &result.rangeLu) != EBUR128_SUCCESS) result.rangeLu = 0.0;
  double peak = 0.0;
  for (int c = 0; c < channels_; ++c) {
    double channelPeak = 0.0;
    if (ebur128_true_peak(state, static_cast<unsigned>(c), &channelPeak) == EBUR128_SUCCESS) {
      peak = std::max(peak, channelPeak);
    }
  }
  result.truePeakDbtp = Decibels(peak);
  return result;
}

}  // namespace host
