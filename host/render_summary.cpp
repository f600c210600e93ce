// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/render_summary.h"

#include <algorithm>

#include "host/display_width.h"
#include "host/level_report.h"

namespace host {
namespace {

// Dither takes precedence over the bit-depth check. At or below kMaxDitheredBits without dither,
// the text tells apart a requested dither that had nothing to do from one switched off. A format
// for which IntegerBits gives 0 gets only its description.
std::string Written(const RenderRequest& request, const RenderReport& report) {
  std::string text = "written as " + DescribeFormat(report.format.format);
  const int bits = IntegerBits(report.format.format);
  if (bits == 0) return text;
  if (report.dithered) return text + ", with TPDF dither (--dither none turns it off)";
  if (bits > kMaxDitheredBits) return text + ", rounded to nearest";
  return text + (request.dither ? ", bit for bit (every sample lies on a step: nothing to dither)"
                                : ", rounded to nearest without dither (--dither none)");
}

void PrintRow(const RenderJob& job, int width) {
  // Padding by display width keeps the columns aligned whatever characters the name holds.
  const std::string name = PadToWidth(job.input, width);
  // Skipped and failed rows give their reason in place of the numbers.
  if (!job.skipped.empty()) {
    std::printf("%s skipped: %s\n", name.c_str(), job.skipped.c_str());
    return;
  }
  if (!job.failed.empty()) {
    std::printf("%s FAILED: %s\n", name.c_str(), job.failed.c_str());
    return;
  }
  // Length in seconds is frames / sampleRate, so 441000 frames at 44100 Hz prints 10.00.
  const double seconds = static_cast<double>(job.report.frames) / job.report.format.sampleRate;
  if (!job.report.analysed) {
    // Dashes fill the same 8- and 9-wide columns as the header, so unmeasured rows stay aligned.
    std::printf("%s %8.2f %8s %8s %8s %8s %9s\n", name.c_str(), seconds, "-", "-", "-", "-", "-");
    return;
  }
  const LevelComparison levels = Compare(job.report.levels);
  // Without any compared windows, the reduction column shows "-" rather than a level.
  const std::string reduction = levels.windows > 0 ? LevelText(levels.largestReductionDb) : "-";
  // Peaks use LevelText's default precision, while the LUFS columns ask for one decimal.
  std::printf("%s %8.2f %8s %8s %8s %8s %9s\n", name.c_str(), seconds,
              LevelText(levels.input.peakDb).c_str(), LevelText(levels.output.peakDb).c_str(),
              LevelText(levels.input.loudness.integratedLufs, 1).c_str(),
              LevelText(levels.output.loudness.integratedLufs, 1).c_str(), reduction.c_str());
}

const char* Plural(std::size_t count) { return count == 1 ? "" : "s"; }

}  // namespace

void PrintReport(std::FILE* out, const RenderRequest& request, const RenderReport& report) {
  std::fprintf(out, "%s: %lld frames at %d Hz, %d channels, through %s\n", request.output.c_str(),
               static_cast<long long>(report.frames), report.format.sampleRate,
               report.format.channels, report.effectName.c_str());
  // Each setting shows its display text and its normalised value to six decimals.
  for (const AppliedSetting& setting : report.settings) {
    std::fprintf(out, "  %s = %s (%.6fn)\n", setting.name.c_str(), setting.display.c_str(),
                 static_cast<double>(setting.normalised));
  }
  std::fprintf(out, "  %s\n", Written(request, report).c_str());
  if (!report.analysed) {
    std::fprintf(out, "  levels not measured (--no-analysis)\n");
    return;
  }
  // The table and the gain reduction are printed from one comparison of the measured levels.
  const LevelComparison levels = Compare(report.levels);
  PrintLevelTable(out, levels, request.input, request.output);
  PrintGainReduction(out, levels);
}

void PrintTable(const std::vector<RenderJob>& jobs, double seconds, int threads) {
  int width = DisplayWidth("File");
  // The width starts from the header's, so "File" is never cut, and it grows to the widest input.
  for (const RenderJob& job : jobs) width = std::max(width, DisplayWidth(job.input));
  std::printf("%s %8s %8s %8s %8s %8s %9s\n", PadToWidth("File", width).c_str(), "Seconds",
              "Peak in", "Peak out", "LUFS in", "LUFS out", "Reduction");
  for (const RenderJob& job : jobs) PrintRow(job, width);
  // A generic helper that counts the jobs passing any predicate.
  const auto count = [&](auto kept) { return std::count_if(jobs.begin(), jobs.end(), kept); };
  const auto rendered = count([](const RenderJob& job) { return job.Rendered(); });
  const auto skipped = count([](const RenderJob& job) { return !job.skipped.empty(); });
  const auto failed = count([](const RenderJob& job) { return !job.failed.empty(); });
  std::printf("%zu file%s in %.1f s with %d job%s: %ld rendered, %ld skipped, %ld failed\n",
              jobs.size(), Plural(jobs.size()), seconds, threads,
              Plural(static_cast<std::size_t>(threads)), static_cast<long>(rendered),
              static_cast<long>(skipped), static_cast<long>(failed));
  // The dither footnote appears only if at least one rendered job was dithered.
  if (count([](const RenderJob& job) { return job.Rendered() && job.report.dithered; }) > 0) {
    std::printf(
        "Integer outputs of 16 bits or fewer have TPDF dither (--dither none turns it off)\n");
  }
}


}  // namespace host
