// SPDX-License-Identifier: GPL-3.0-or-later
// Open and initialization: a blank effect after every open, and the
// rate-dependent coefficients, the shape table and reset filters at every
// resume.
#include <bit>
#include <cmath>
#include <cstdint>

#include "effect/leveler_math.h"
#include "effect/quon_effect.h"
#include "plugin/host_services.h"

namespace {

const char* const kImageFiles[] = {
    "zeft_gfx\\bg.png",      "zeft_gfx\\bigpot.png", "zeft_gfx\\prepot.png",
    "zeft_gfx\\needles.png", "zeft_gfx\\opt.png",    "zeft_gfx\\optbut.png",
};

const char* const kLiterals[] = {
    "Build 170206", "Courier New", "Arial", "%.1f", "%.1f", "Arial",
};

constexpr std::int32_t kFirstLiteral = 10000;

// The fast stage's transfer curve, stored as a table of levels 0 to 100.
double Shape(double x) {
  if (std::fabs(x) < 1) {
    return x / (std::pow(x, 6) * 0.16666 + (x - (std::pow(x, 3) + std::pow(x, 3)) * 0.3333));
  }
  return x / 0.501;
}

}  // namespace

void TQuonEffect::DoOpen() {
  TQuon::DoOpen();
  controls.Reset();
  setup.Reset();
  state.Reset();
  resetPending_.store(false, std::memory_order_relaxed);
  transport.Reset();
  panel.Reset();
  SettingsChanged();
  for (std::int32_t n = 0; n < 6; ++n) SetString(n, kImageFiles[n]);
  for (std::int32_t n = 0; n < 6; ++n) SetLiteral(kFirstLiteral + n, kLiterals[n]);
}

// The signal path as an open leaves it, the last frame gone; the resume
// that follows resets the filters and the window as initialization does.
void TQuonEffect::DoForgetHistory() {
  TQuon::DoForgetHistory();
  state.Reset();
  resetPending_.store(false, std::memory_order_relaxed);
}

void TQuonEffect::DoInit() {
  CVeST* const host = Host();
  panel.colorR = panel.colorG = panel.colorB = panel.colorA = 0;
  FrameRate = 30;
  const double rate = leveler::FiniteOrZero(VeST_GetSampleRate(host));
  setup.sampleRate = rate;
  setup.inputCount = VeST_GetNumInputs(host);
  setup.blockSize = VeST_GetBlockSize(host);
  setup.tempo = leveler::FiniteOrZero(VeST_GetTempo(host));
  setup.buildLabel = kFirstLiteral;
  setup.ceilingRelease = std::exp(-1 / (rate * 2));
  setup.tableBase = 1000;
  setup.tableScale = 100;
  setup.tableLimit = 11001;
  setup.checkInterval = 0.25 * rate;
  setup.slowCoef = 1 - std::exp(-1 / rate);
  setup.detLowCoef = 1 - std::exp(-376.99111843077515 / rate);  // 2 pi 60 Hz
  setup.detHighCoef = 1 - std::exp(-100530.96491487337 / rate);  // 2 pi 16 kHz
  setup.fat200Coef = 1 - std::exp(-1256.6370614359173 / rate);  // 2 pi 200 Hz
  setup.fat400Coef = 1 - std::exp(-2513.2741228718346 / rate);  // 2 pi 400 Hz
  setup.quietCoef = 1 - std::exp(-1 / (0.02 * rate));
  setup.shapeCoef = 1 - std::exp(-1 / (0.022664300000000002 * rate));  // 22.6643 ms
  setup.meterHold = 1;
  setup.meterSmoothing = 1 - std::exp(-1 / (0.000066 * rate));
  setup.holdRelease = std::exp(-1 / (rate * 20 / 1000));
  setup.peakRelease = std::exp(-1 / (20 * rate / 1000));
  setup.holdMix = 1 - setup.holdRelease;
  setup.meterPivotX = 200;
  setup.meterPivotY = 150;
  SettingsChanged();
  ResetFiltersAndWindow(state);
  resetPending_.store(true, std::memory_order_release);
  // Last, since its memory block is the one thing here that may fail to
  // appear: the settings are in place all the same, and the signal path
  // reads a missing table as zeros.
  BuildShapeTable();
}

// Levels 0 to 100 in steps of 0.01 at cells 1000 to 11000. The first state
// restore may rebuild the table while the audio thread reads it. The values
// never change, so a cell is written only when its bits differ: rebuilding a
// built table writes nothing, and no cell is written while it is read.
void TQuonEffect::BuildShapeTable() {
  for (double j = 0; j <= 10000; j = j + 1) {
    const double value = Shape(j * 0.01);
    double& cell = MemoryAt(ToInt(j + 1000));
    if (std::bit_cast<std::uint64_t>(cell) != std::bit_cast<std::uint64_t>(value)) cell = value;
  }
}
