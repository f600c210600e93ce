// SPDX-License-Identifier: GPL-3.0-or-later
// Control and block sections: the settings the signal path reads, computed
// from the slider values, and the per-block look at the host's transport.
#include <cmath>

#include "effect/leveler_math.h"
#include "effect/quon_effect.h"
#include "plugin/host_services.h"

void TQuonEffect::DoSlider() {
  controls.panelPeak = SliderValues[1].load();
  controls.panelGain = SliderValues[2].load();
  controls.panelCompLim = SliderValues[3].load();
  controls.panelEmphasis = SliderValues[4].load();
  ComputeControls();
}

void TQuonEffect::ComputeControls() {
  const double s1 = SliderValues[1];
  const double s2 = SliderValues[2];
  const double s3 = SliderValues[3];
  const double s4 = SliderValues[4];
  controls.drive = std::pow(10, (50 * std::pow(s1 / 10, 0.66)) / 20);
  controls.makeupGain = std::pow(10, ((s2 / 10) * (s2 / 10) * 40) / 20);
  controls.slowExponent = (s3 / 10) * 9 + 1;
  controls.emphasisAmount = (s4 / 10) * 10;
  controls.loudCoef = 1 - std::exp(-1 / ((((s3 / 10) * (-10) + 15) / 1000) * setup.sampleRate));
  const double coloration = SliderValues[5];
  controls.coloration = coloration;
  // A value between the options leaves the flags as they were.
  for (int option = 0; option <= 2; ++option) {
    if (!leveler::Equals(coloration, option)) continue;
    controls.flatOn = option == 0 ? 1 : 0;
    controls.fat1On = option == 1 ? 1 : 0;
    controls.fat2On = option == 2 ? 1 : 0;
  }
  SettingsChanged();
}

// The frames read the table at tableBase + i and tableBase + i + 1, for a
// whole i from 1 to the larger of 1 and tableLimit. With these settings
// (and with the zeros an open leaves) every such position is a whole number
// inside memory block 0.
bool TLevelerBlockSettings::TableInBlockZero(double tableBase, double tableLimit) noexcept {
  return tableBase >= 0 && std::floor(tableBase) == tableBase &&
         tableBase + leveler::Larger(1, tableLimit) + 1 < CQuonMemory::kBlockCells;
}

void TLevelerBlockSettings::Take(const TLevelerControls& c, const TLevelerSetup& s) noexcept {
  drive = c.drive;
  makeupGain = c.makeupGain;
  slowExponent = c.slowExponent;
  emphasisAmount = c.emphasisAmount;
  loudCoef = c.loudCoef;
  coloration = c.coloration;
  ceilingRelease = s.ceilingRelease;
  tableBase = s.tableBase;
  tableScale = s.tableScale;
  tableLimit = s.tableLimit;
  checkInterval = s.checkInterval;
  slowCoef = s.slowCoef;
  detLowCoef = s.detLowCoef;
  detHighCoef = s.detHighCoef;
  fat200Coef = s.fat200Coef;
  fat400Coef = s.fat400Coef;
  quietCoef = s.quietCoef;
  shapeCoef = s.shapeCoef;
  holdRelease = s.holdRelease;
  peakRelease = s.peakRelease;
  holdMix = s.holdMix;
  tableInBlockZero = TableInBlockZero(tableBase, tableLimit);
}

// A change of the settings (from the host, the panel or an initialization)
// takes effect from the next block on.
void TQuonEffect::DoBlock() {
  const std::uint64_t changes = settingsChanges_.load(std::memory_order_acquire);
  if (changes != settingsTaken_) {
    block_.Take(controls, setup);
    settingsTaken_ = changes;
  }
  block_.PointAtTable(BlockIfPresent(0));
  AskTransport();
  if (!leveler::Equals(state.started, 0)) return;
  // An open that follows processing finds the last output frame still in the
  // channels; if it ended above 0.001 the detector starts charged.
  if (leveler::Larger(SampleChannels[0], SampleChannels[1]) > 0.001) {
    state.fastMeanSquare = 1;
    state.slowMeanSquare = 1;
  }
  state.started = 1;
}

// One question to the host per block; without an answer the tempo and the
// time signature stay as they were, and playing, recording and the
// position read 0.
void TQuonEffect::AskTransport() noexcept {
  VeSTTransport now;
  if (VeST_GetTransport(Host(), &now) == 0) {
    transport.playing = transport.recording = transport.ppqPos = 0;
    return;
  }
  transport.transportTempo = now.tempo;
  transport.timeSigNumerator = now.numerator;
  transport.timeSigDenominator = now.denominator;
  transport.playing = now.playing;
  transport.recording = now.recording;
  transport.ppqPos = now.ppqPos;
}
