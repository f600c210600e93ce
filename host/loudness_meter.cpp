// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/loudness_meter.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "host/host_error.h"

namespace host {
namespace {

// Only integrated-loudness mode is requested; window loudness is asked for separately after each
// step.
constexpr int kModes = EBUR128_MODE_I;
constexpr unsigned long kStepMilliseconds = 100;  // EBU Tech 3342's rate of short-term loudness

}  // namespace

// A positive amplitude of 0.5 gives about -6.02 dB; zero or a negative value gives minus infinity.
double Decibels(double amplitude) {
  return amplitude > 0.0 ? 20.0 * std::log10(amplitude) : -std::numeric_limits<double>::infinity();
}

// ebur128_destroy takes the address of the pointer, so `state` is passed by address.
void LoudnessMeter::Release::operator()(ebur128_state* state) const { ebur128_destroy(&state); }

// A step is 4800 frames at 48000 Hz or 4410 at 44100 Hz; the max with 1 keeps it above zero. A
// null state from ebur128_init becomes a HostError.
LoudnessMeter::LoudnessMeter(int sampleRate, int channels)
    : state_(ebur128_init(static_cast<unsigned>(channels), static_cast<unsigned long>(sampleRate),
                          kModes)),
      stepFrames_(std::max<std::int64_t>(1, std::int64_t{sampleRate} * kStepMilliseconds / 1000)),
      truePeak_(sampleRate, channels) {
  if (state_ == nullptr) {
    throw HostError("cannot measure loudness at " + std::to_string(sampleRate) + " Hz with " +
                    std::to_string(channels) + " channels");
  }
}

LoudnessMeter::~LoudnessMeter() = default;
LoudnessMeter::LoudnessMeter(LoudnessMeter&&) noexcept = default;
LoudnessMeter& LoudnessMeter::operator=(LoudnessMeter&&) noexcept = default;

void LoudnessMeter::Add(const double* interleaved, std::int64_t frames) {
  truePeak_.Add(interleaved, frames);
  const int channels = static_cast<int>(state_->channels);
  while (frames > 0) {
    // Blocks are split at step boundaries so that each step's loudness is read exactly when the
    // step is complete: with 4000 frames already into a 4800-frame step, a 2000-frame block is fed
    // as 800 and then 1200.
    const std::int64_t piece = std::min(frames, stepFrames_ - framesIntoStep_);
    AddPiece(interleaved, piece);
    interleaved += piece * channels;
    frames -= piece;
  }
}

// Up to the end of the current 100 ms step, whose loudness the library
// gives from its K-weighted signal once it is complete.
void LoudnessMeter::AddPiece(const double* interleaved, std::int64_t frames) {
  ebur128_add_frames_double(state_.get(), interleaved, static_cast<std::size_t>(frames));
  framesIntoStep_ += frames;
  if (framesIntoStep_ < stepFrames_) return;
  framesIntoStep_ = 0;
  double lufs = 0.0;
  // Reads the loudness of the last 100 ms and hands it to range_ as energy; a step whose loudness
  // the library cannot give adds nothing.
  if (ebur128_loudness_window(state_.get(), kStepMilliseconds, &lufs) == EBUR128_SUCCESS) {
    range_.AddStep(EnergyOf(lufs));
  }
}

Loudness LoudnessMeter::Result() const {
  Loudness result;
  // A failed integrated measurement is reported as silence, minus infinity.
  if (ebur128_loudness_global(state_.get(), &result.integratedLufs) != EBUR128_SUCCESS) {
    result.integratedLufs = -std::numeric_limits<double>::infinity();
  }
  result.rangeLu = range_.RangeLu();
  result.truePeakDbtp = Decibels(truePeak_.Peak());
  return result;
}

}  // namespace host
