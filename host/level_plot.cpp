// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/level_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

#include "gui/toolkit/draw_context.h"
#include "gui/toolkit/image_codec.h"
#include "host/host_error.h"
#include "host/output_file.h"
#include "host/plot_chart.h"

namespace host {
namespace {

// Canvas size in pixels; the two chart rectangles below are given as left, top, right and bottom
// within it.
constexpr int kWidth = 900;
constexpr int kHeight = 540;
const CRect kLevelArea{70, 92, 880, 332};
const CRect kReductionArea{70, 382, 880, 492};

const CColor kGround{255, 255, 255, 255};
const CColor kInk{40, 40, 40, 255};
const CColor kInputColour{172, 192, 218, 255};
const CColor kOutputColour{214, 104, 20, 255};
const CColor kReductionColour{196, 52, 52, 255};

// Marks windows that are not counted, and moments outside the render, so the charts draw nothing
// there.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The gain each counted window got (output over input), relative to the
// window that got the most, which cancels the make-up gain: 0 where the
// plug-in reduced least, negative where it reduced more.
std::vector<double> GainReduction(const LevelTimeline& timeline) {
  // The largest gain among counted windows; if none counted it stays minus infinity, but then
  // every entry below is NaN anyway.
  double most = -std::numeric_limits<double>::infinity();
  for (const LevelWindow& w : timeline.windows) {
    if (w.counted) most = std::max(most, w.outputDb - w.inputDb);
  }
  std::vector<double> reduction;
  for (const LevelWindow& w : timeline.windows) {
    // Gains of -3 dB and +2 dB give most = 2, so the entries are -5 and 0.
    reduction.push_back(w.counted ? w.outputDb - w.inputDb - most : kNaN);
  }
  return reduction;
}

Range LevelRange(const LevelTimeline& timeline) {
  // Starts at 0, so the top of the level axis is never below 0 dBFS; the bottom is fixed at -60
  // and infinite levels are skipped.
  double loudest = 0.0;
  for (const LevelWindow& w : timeline.windows) {
    for (const double db : {w.inputDb, w.outputDb}) {
      if (std::isfinite(db)) loudest = std::max(loudest, db);
    }
  }
  return {-60.0, std::ceil(loudest)};
}

Range ReductionRange(const std::vector<double>& reduction) {
  double deepest = 0.0;
  for (const double db : reduction) {
    if (std::isfinite(db)) deepest = std::min(deepest, db);
  }
  // The depth is at least 3 dB and is rounded up to a whole number of steps: if NiceStep gave 2
  // for a depth of 7.3, the axis would run from -8 to 0.
  const double step = NiceStep(std::max(3.0, -deepest), 4);
  return {-std::max(3.0, std::ceil(-deepest / step) * step), 0.0};
}

// The value of the window that covers a moment; NaN outside the render.
template <typename Field>
auto AtSeconds(const LevelTimeline& timeline, Field field) {
  // Holds `timeline` by reference, so the function must not outlive it; each caller here passes it
  // straight into FillColumns.
  return [&timeline, field](double seconds) {
    // 0.12 s falls in window 2 (0.10 to 0.15 s).
    const double index = std::floor(seconds / kLevelWindowSeconds);
    // The negated comparison also turns away a NaN time, which `index < 0.0` would let through.
    if (!(index >= 0.0) || index >= static_cast<double>(timeline.windows.size())) return kNaN;
    return field(static_cast<std::size_t>(index));
  };
}

void DrawLegend(CDrawContext& context, double right, double y) {
  struct Entry {
    const char* text;
    CColor colour;
  };
  // The legend starts 180 px left of the chart's right edge and gives each entry 90 px.
  double x = right - 180.0;
  for (const Entry& entry : {Entry{"Input", kInputColour}, Entry{"Output", kOutputColour}}) {
    context.setFillColor(entry.colour);
    context.drawRect({x, y + 5.0, x + 18.0, y + 11.0}, kDrawFilled);
    DrawLabel(context, entry.text, {x + 24.0, y, x + 90.0, y + 16.0}, 12, kInk, kLeftText);
    x += 90.0;
  }
}

void DrawLevels(CDrawContext& context, const LevelTimeline& timeline, Range seconds) {
  const Chart chart(kLevelArea, seconds, LevelRange(timeline));
  chart.DrawFrame(context, "Level (dBFS, RMS over 50 ms)", false);
  const auto& windows = timeline.windows;
  // The input's level is filled as columns up from the -60 dBFS floor.
  chart.FillColumns(context, kInputColour, -60.0,
                    AtSeconds(timeline, [&](std::size_t i) { return windows[i].inputDb; }));
  std::vector<Point> output;
  for (const LevelWindow& w : windows) {
    // Each output point sits at its window's centre, 25 ms after the window's start.
    output.push_back({w.seconds + kLevelWindowSeconds / 2, w.outputDb});
  }
  chart.DrawLine(context, kOutputColour, output);
  DrawLegend(context, kLevelArea.right, kLevelArea.top - 22.0);
}

void DrawReduction(CDrawContext& context, const LevelTimeline& timeline, Range seconds) {
  const std::vector<double> reduction = GainReduction(timeline);
  const Chart chart(kReductionArea, seconds, ReductionRange(reduction));
  chart.DrawFrame(context, "Gain reduction (dB, against the least reduced moment)", true);
  chart.FillColumns(context, kReductionColour, 0.0,
                    AtSeconds(timeline, [&](std::size_t i) { return reduction[i]; }));
  DrawLabel(context, "Time (s)",
            {kReductionArea.left, kReductionArea.bottom + 22.0, kReductionArea.right,
             kReductionArea.bottom + 40.0},
            12, kInk, kCenterText);
}

}  // namespace

void WriteLevelPlot(const LevelTimeline& timeline, const PlotTitles& titles,
                    const std::string& path, OutputFile::Existing existing) {
  CPixelBuffer canvas(kWidth, kHeight);
  CDrawContext context(canvas, {0, 0, kWidth, kHeight});
  context.setDrawMode(kAntiAliasDrawMode);
  context.setFillColor(kGround);
  context.drawRect({0, 0, kWidth, kHeight}, kDrawFilled);
  DrawLabel(context, titles.title, {20, 10, kWidth - 20, 34}, 17, kInk, kLeftText);
  DrawLabel(context, titles.subtitle, {20, 36, kWidth - 20, 54}, 12, kInk, kLeftText);
  // At least one window long, so an empty timeline still gives a time axis of non-zero length.
  const Range seconds{0.0,
                      std::max(kLevelWindowSeconds,
                               static_cast<double>(timeline.windows.size()) * kLevelWindowSeconds)};
  DrawLevels(context, timeline, seconds);
  DrawReduction(context, timeline, seconds);
  const std::vector<std::uint8_t> png = EncodePng(canvas);
  // An empty result from EncodePng is taken as failure to draw.
  if (png.empty()) throw HostError("cannot draw " + path);
  WriteOutput(path, png, existing);
}

}  // namespace host
