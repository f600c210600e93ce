// SPDX-License-Identifier: GPL-3.0-or-later
#include "reference/reference_leveler.h"

#include <cmath>

namespace zeft::reference {
namespace {

// The signal path reads at most cell ToInt(11002 + tableBase) = 12002; all
// other cells are never written and read as 0.
constexpr std::int32_t kMemoryCells = 12003;

// The five host parameters, in the host's order.
struct SliderRange {
  int number;
  double initial, minimum, maximum, step;
};
constexpr std::array<SliderRange, ReferenceLeveler::kParameterCount> kSliders{{
    {1, 0, 0, 10, 0.1},   // Peak
    {2, 0, 0, 10, 0.1},   // Gain
    {3, 5, 0, 10, 0.1},   // Comp/Lim
    {4, 10, 0, 10, 0.1},  // Emphasis
    {5, 1, 0, 2, 1},      // Mode
}};

// "a equals v": closer than 0.00001; NaN equals nothing.
bool Equals(double a, double v) { return std::fabs(a - v) < 0.00001; }

// "The larger of a and b": a when a is larger, otherwise b. Ties give equal
// values either way; when either operand is NaN the second one is taken, so
// the operand order of every call follows the wording.
double Larger(double a, double b) { return a > b ? a : b; }
double Smaller(double a, double b) { return a < b ? a : b; }

double FiniteOrZero(double x) { return std::isfinite(x) ? x : 0.0; }

// The shape curve stored in the table.
double Shape(double x) {
  if (std::fabs(x) < 1) {
    return x / (std::pow(x, 6) * 0.16666 + (x - (std::pow(x, 3) + std::pow(x, 3)) * 0.3333));
  }
  return x / 0.501;
}

}  // namespace

std::int32_t ToInt(double x) {
  const double nudged = x < 0 ? x - 0.0001 : x + 0.0001;
  const double whole = std::trunc(nudged);
  if (!(whole >= -2147483648.0 && whole <= 2147483647.0)) return INT32_MIN;
  return static_cast<std::int32_t>(whole);
}

ReferenceLeveler::ReferenceLeveler() : memory_(kMemoryCells, 0.0) {
  for (const SliderRange& r : kSliders) sliders_[r.number] = r.initial;
}

double ReferenceLeveler::Cell(std::int32_t index) const {
  return index >= 0 && index < kMemoryCells ? memory_[index] : 0.0;
}

void ReferenceLeveler::Open() {
  memory_.assign(kMemoryCells, 0.0);
  v_ = Variables{};
}

void ReferenceLeveler::SetSampleRate(double hostRate) { hostSampleRate_ = static_cast<float>(hostRate); }

void ReferenceLeveler::Resume() {
  Init();
  ComputeControls();
}

void ReferenceLeveler::SetParameter(int index, float value) {
  // A non-finite host value would turn every setting into NaN: ignored.
  if (index < 0 || index >= kParameterCount || !std::isfinite(value)) return;
  const SliderRange& r = kSliders[index];
  const double x = (r.maximum - r.minimum) * static_cast<double>(value) + r.minimum;
  const double q = std::floor((x + 0.5 * r.step) / r.step) * r.step;
  const double d = q - sliders_[r.number];
  if (-0.00001 < d && d < 0.00001) return;
  sliders_[r.number] = q;
  ComputeControls();
}

float ReferenceLeveler::GetParameter(int index) const {
  if (index < 0 || index >= kParameterCount) return 0.0f;
  const SliderRange& r = kSliders[index];
  return static_cast<float>((sliders_[r.number] - r.minimum) / (r.maximum - r.minimum));
}

void ReferenceLeveler::SetSliderDirect(int n, double value) {
  sliders_[n & 127] = value;
  ComputeControls();
}

void ReferenceLeveler::RestoreSliders(const float* values, int count) {
  if (initOnceCount_ == 0) Init();
  ++initOnceCount_;
  for (int n = 1; n <= 64 && n <= count; ++n) sliders_[n] = values[n - 1];
  ComputeControls();
}

void ReferenceLeveler::ProcessFloat(const float* const in[2], float* const out[2], int frames) {
  Process(in, out, frames);
}

void ReferenceLeveler::ProcessDouble(const double* const in[2], double* const out[2], int frames) {
  Process(in, out, frames);
}

template <typename SampleType>
void ReferenceLeveler::Process(const SampleType* const in[2], SampleType* const out[2], int frames) {
  StartBlock();
  for (int i = 0; i < frames; ++i) {
    channels_[0] = in[0][i];
    channels_[1] = in[1][i];
    ProcessFrame();
    out[0][i] = static_cast<SampleType>(channels_[0]);
    out[1][i] = static_cast<SampleType>(channels_[1]);
  }
}

void ReferenceLeveler::Init() {
  const double rate = hostSampleRate_;
  v_.sampleRate = std::isfinite(rate) ? rate : 0.0;
  const double sr = v_.sampleRate;
  v_.ceilingRelease = std::exp(-1 / (sr * 2));
  v_.tableBase = 1000;
  v_.tableScale = 100;
  v_.tableLimit = 11001;
  BuildShapeTable();
  v_.checkInterval = 0.25 * sr;
  v_.slowCoef = 1 - std::exp(-1 / sr);
  v_.detLowState = 0;
  v_.detLowCoef = 1 - std::exp(-376.99111843077515 / sr);
  v_.detHighState = 0;
  v_.detHighCoef = 1 - std::exp(-100530.96491487337 / sr);
  v_.fat200State = 0;
  v_.fat200Coef = 1 - std::exp(-1256.6370614359173 / sr);
  v_.fat400State = 0;
  v_.fat400Coef = 1 - std::exp(-2513.2741228718346 / sr);
  v_.quietCoef = 1 - std::exp(-1 / (0.02 * sr));
  v_.shapeCoef = 1 - std::exp(-1 / (0.022664300000000002 * sr));
  v_.holdRelease = std::exp(-1 / (sr * 20 / 1000));
  v_.peakRelease = std::exp(-1 / (20 * sr / 1000));
  v_.windowLimit = 2000;
  v_.holdMix = 1 - v_.holdRelease;
  v_.active = 1;
}

void ReferenceLeveler::BuildShapeTable() {
  for (double j = 0; j <= 10000; j = j + 1) {
    const double x = j * 0.01;
    memory_[ToInt(j + 1000)] = Shape(x);
  }
}

void ReferenceLeveler::ComputeControls() {
  const double s1 = sliders_[1], s2 = sliders_[2], s3 = sliders_[3], s4 = sliders_[4];
  v_.drive = std::pow(10, (50 * std::pow(s1 / 10, 0.66)) / 20);
  v_.makeupGain = std::pow(10, ((s2 / 10) * (s2 / 10) * 40) / 20);
  v_.slowExponent = (s3 / 10) * 9 + 1;
  v_.emphasisAmount = (s4 / 10) * 10;
  v_.loudCoef = 1 - std::exp(-1 / ((((s3 / 10) * (-10) + 15) / 1000) * v_.sampleRate));
  v_.coloration = sliders_[5];
  // Any other Mode value leaves the option flags as they were.
  for (int option = 0; option < 3; ++option) {
    if (!Equals(v_.coloration, option)) continue;
    v_.flatOn = option == 0;
    v_.fat1On = option == 1;
    v_.fat2On = option == 2;
  }
}

// The first block after an open precharges the mean squares when the last
// output frame (still in the channels) ended above 0.001.
void ReferenceLeveler::StartBlock() {
  if (!Equals(v_.started, 0)) return;
  if (Larger(channels_[0], channels_[1]) > 0.001) {
    v_.fastMeanSquare = 1;
    v_.slowMeanSquare = 1;
  }
  v_.started = 1;
}

void ReferenceLeveler::ProcessFrame() {
  // A non-finite sample would latch NaN into the detector: it counts as 0.
  const double inL = FiniteOrZero(channels_[0]);
  const double inR = FiniteOrZero(channels_[1]);
  if (Bypassed(inL, inR)) return;
  v_.detLevel = DetectorLevel();
  v_.gain = GainFromLevel();
  ColorAndOutput(inL, inR, 1 - v_.gain);
  v_.meterGain = v_.gain;
}

// Silence check. A bypassed frame gets make-up gain only, unless that would
// take it over the ceiling's threshold: such a frame is processed in full.
bool ReferenceLeveler::Bypassed(double inL, double inR) {
  v_.windowCount = v_.windowCount + 1;
  v_.windowPeak = Larger(std::fabs(inL) + std::fabs(inR), v_.windowPeak);
  if (v_.windowCount > v_.windowLimit) {
    if (v_.windowPeak > 1e-8) {
      v_.active = 1;
      v_.windowLimit = v_.checkInterval;
    } else {
      v_.active = 0;
      v_.windowLimit = 2;
    }
    v_.windowPeak = 0;
    v_.windowCount = 0;
  }
  if (!(Equals(v_.active, 0) && !(v_.gain < 0.999))) return false;
  const double oL = inL * v_.makeupGain;
  const double oR = inR * v_.makeupGain;
  if (std::fabs(oL) > 0.989 || std::fabs(oR) > 0.989) return false;
  channels_[0] = oL;
  channels_[1] = oR;
  v_.meterGain = v_.gain;
  return true;
}

// The previous output frame, emphasised, high-passed and driven.
double ReferenceLeveler::DetectorLevel() {
  const double d = std::fabs(v_.lastOutL) >= std::fabs(v_.lastOutR) ? v_.lastOutL : v_.lastOutR;
  v_.detHighState = v_.detHighState + (d - v_.detHighState + 1e-9) * v_.detHighCoef;
  const double h = d - v_.detHighState;
  const double e = d + h * v_.emphasisAmount;
  v_.detLowState = v_.detLowState + (e - v_.detLowState + 1e-9) * v_.detLowCoef;
  const double u = e - v_.detLowState;
  return std::fabs(u) * v_.drive;
}

// Envelopes, the fast stage through the shape table and the slow stage.
double ReferenceLeveler::GainFromLevel() {
  const double level = v_.detLevel;
  v_.peakEnv = Larger(level + (v_.peakEnv - level) * v_.peakRelease, level);
  if (v_.peakEnv > v_.holdEnv) {
    v_.holdEnv = v_.peakEnv;
  } else {
    v_.holdEnv = v_.holdEnv * v_.holdRelease + v_.peakEnv * v_.holdMix;
  }
  const double t = v_.holdEnv * v_.holdEnv * 0.2;
  const double c = v_.loudCoef + (v_.quietCoef - v_.loudCoef) * (1 / (t + 1));
  v_.fastMeanSquare = v_.fastMeanSquare + (level * level - v_.fastMeanSquare) * c;
  const double r = std::sqrt(std::fabs(v_.fastMeanSquare));

  double p = Smaller(v_.tableLimit, r * v_.tableScale);
  double i;
  if (p > 1) {
    i = std::floor(p);
  } else {
    p = 1;
    i = 1;
  }
  const double y0 = Cell(ToInt(i + v_.tableBase));
  const double y1 = Cell(ToInt((i + 1) + v_.tableBase));
  const double y = y0 + (p - i) * (y1 - y0);
  v_.shapeSmooth = v_.shapeSmooth + (y - v_.shapeSmooth) * v_.shapeCoef;

  v_.slowMeanSquare = v_.slowMeanSquare + (level * level - v_.slowMeanSquare) * v_.slowCoef;
  const double s = std::sqrt(std::fabs(v_.slowMeanSquare));
  const double g = std::pow(s, v_.slowExponent) + 1;
  return 1 / Larger(v_.shapeSmooth * g, g);
}

// Coloration on the current input, then gain, make-up and the ceiling.
void ReferenceLeveler::ColorAndOutput(double inL, double inR, double k) {
  double mid = (inL + inR) * 0.5;
  double side = (inL - inR) * 0.5;
  if (Equals(v_.coloration, 1)) {
    v_.fat200State = v_.fat200State + (mid - v_.fat200State + 1e-9) * v_.fat200Coef;
    mid = mid + v_.fat200State * k * 0.5;
    side = side * (k * 0.5 + 1);
  }
  if (Equals(v_.coloration, 2)) {
    side = side * (0.5 * k + 1);
    v_.fat200State = v_.fat200State + (mid - v_.fat200State + 1e-9) * v_.fat200Coef;
    v_.fat400State = v_.fat400State + (mid - v_.fat400State + 1e-9) * v_.fat400Coef;
    mid = mid + v_.fat200State * k - v_.fat400State * k * 0.708;
  }
  const double L = mid + side;
  const double R = mid - side;

  v_.lastOutL = L * 0.1 + L * v_.gain * 0.9;
  v_.lastOutR = R * 0.1 + R * v_.gain * 0.9;
  const double oL = v_.lastOutL * v_.makeupGain;
  const double oR = v_.lastOutR * v_.makeupGain;
  const double m = Larger(std::fabs(oL), std::fabs(oR));
  const double lim = m > 0.989 ? 1 + (m - 0.989) : 1;
  v_.ceiling = Larger(lim, v_.ceiling * v_.ceilingRelease);
  channels_[0] = oL / v_.ceiling;
  channels_[1] = oR / v_.ceiling;
}

}  // namespace zeft::reference
