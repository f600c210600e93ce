// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's complex FFT against FFTW (planned with FFTW_MEASURE), both in
// place, forward and inverse, 64 to 32768 points. After the usual listing a
// table gives our time over FFTW's for each size and direction.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "runtime/transforms.h"

namespace {

constexpr int kMinLog2 = 6;
constexpr int kMaxLog2 = 15;

// Every transform multiplies the norm by √N; scaling by N^-16 after 32 of
// them keeps the data finite at a cost far below the transforms'.
class TBoundedSignal {
 public:
  explicit TBoundedSignal(double* data, int points) : data_(data), points_(points) {
    std::mt19937_64 generator(points);
    std::uniform_real_distribution<double> uniform(-1.0, 1.0);
    for (int i = 0; i < 2 * points; ++i) data_[i] = uniform(generator);
  }
  void AfterTransform() {
    if (++count_ % 32 != 0) return;
    const double factor = std::pow(static_cast<double>(points_), -16.0);
    for (int i = 0; i < 2 * points_; ++i) data_[i] *= factor;
  }

 private:
  double* data_;
  int points_;
  long count_ = 0;
};

void BM_ZeftFft(benchmark::State& state, bool inverse) {
  const int points = static_cast<int>(state.range(0));
  InitTransformTables();
  std::vector<double> data(2 * points);
  TBoundedSignal signal(data.data(), points);
  for (auto _ : state) {
    Fft(data.data(), points, inverse);
    benchmark::ClobberMemory();
    signal.AfterTransform();
  }
}

void BM_Fftw(benchmark::State& state, bool inverse) {
  const int points = static_cast<int>(state.range(0));
  fftw_complex* data = fftw_alloc_complex(points);
  fftw_plan plan = fftw_plan_dft_1d(points, data, data, inverse ? FFTW_BACKWARD : FFTW_FORWARD, FFTW_MEASURE);
  TBoundedSignal signal(reinterpret_cast<double*>(data), points);
  for (auto _ : state) {
    fftw_execute(plan);
    benchmark::ClobberMemory();
    signal.AfterTransform();
  }
  fftw_destroy_plan(plan);
  fftw_free(data);
}

BENCHMARK_CAPTURE(BM_ZeftFft, forward, false)->RangeMultiplier(2)->Range(1 << kMinLog2, 1 << kMaxLog2);
BENCHMARK_CAPTURE(BM_Fftw, forward, false)->RangeMultiplier(2)->Range(1 << kMinLog2, 1 << kMaxLog2);
BENCHMARK_CAPTURE(BM_ZeftFft, inverse, true)->RangeMultiplier(2)->Range(1 << kMinLog2, 1 << kMaxLog2);
BENCHMARK_CAPTURE(BM_Fftw, inverse, true)->RangeMultiplier(2)->Range(1 << kMinLog2, 1 << kMaxLog2);

// Lists the runs as usual and keeps each one's CPU time per iteration, keyed
// by direction and size, for each library. With --benchmark_repetitions the
// fastest repetition counts, as the machine may be shared.
class TRatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration) continue;
      const std::string name = run.benchmark_name();  // e.g. "BM_Fftw/forward/64"
      const std::size_t first = name.find('/');
      const std::size_t second = name.find('/', first + 1);
      const bool ours = name.compare(0, first, "BM_ZeftFft") == 0;
      const TKey key{name.substr(first + 1, second - first - 1), std::stoi(name.substr(second + 1))};
      double& time = times_[key][ours ? 0 : 1];
      const double measured = run.GetAdjustedCPUTime();
      if (time == 0.0 || measured < time) time = measured;
    }
  }

  void PrintRatios() const {
    std::printf("\n%-8s %6s %12s %12s %8s\n", "", "points", "ours (ns)", "FFTW (ns)", "ratio");
    for (const auto& [key, time] : times_) {
      if (time[0] > 0.0 && time[1] > 0.0) {
        std::printf("%-8s %6d %12.1f %12.1f %8.2f\n", key.first.c_str(), key.second, time[0], time[1],
                    time[0] / time[1]);
      }
    }
  }

 private:
  using TKey = std::pair<std::string, int>;
  std::map<TKey, double[2]> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  TRatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatios();
  benchmark::Shutdown();
  return 0;
}
