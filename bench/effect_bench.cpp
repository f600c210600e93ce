// SPDX-License-Identifier: GPL-3.0-or-later
// ZEFT's cost per stereo frame through the descriptor's processReplacing at
// 48 kHz in blocks of 512, 32 and 16: while compressing a music-like
// signal, and while bypassed in silence. Beside it, the floor of this feedback design: the same
// arithmetic as a plain loop over locals and a flat table, without the
// runtime's layers, checked once to give the plug-in's output bit for bit.
// After the listing a table gives ns per frame, the ratio to the floor, and
// the cost per frame of small blocks against blocks of 512.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <numbers>
#include <stdexcept>
#include <string>
#include <vector>

#include "effect/quon_effect.h"
#include "plugin/cvest.h"
#include "plugin/host_services.h"
#include "plugin/zeft_plugin.h"

namespace {

constexpr float kRate = 48000.0f;
constexpr int kBlock = 512;
// 200 blocks of 512 are 102,400 frames, 2.13 s at 48 kHz; every index into the buffers wraps
// modulo this count, so the music repeats.
constexpr int kSignalBlocks = 200;  // about two seconds, played in a loop

// Answers the version and hands out a transport record; costs next to nothing.
VstIntPtr BenchHost(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void*, float) {
  // Static, so the address handed back for audioMasterGetTime stays valid after the call returns;
  // it is zero-filled once and the same record serves every call.
  static VstTimeInfo timeInfo{};
  if (opcode == audioMasterVersion) return 2400;
  if (opcode == audioMasterGetTime) return reinterpret_cast<VstIntPtr>(&timeInfo);
  return 0;
}

// Chords of decaying partials with a little noise, never silent, so the
// detector always works.
std::vector<float> MusicChannel(int frames, double detune, unsigned seed) {
  std::vector<float> samples(frames);
  for (int n = 0; n < frames; ++n) {
    const double t = n / static_cast<double>(kRate);
    // Time since the start of the current 0.4 s cycle; through exp(-age * 4) below, each chord
    // starts at full level and falls to exp(-1.6), about 0.2, before the next onset.
    const double age = std::fmod(t, 0.4);
    const double chord = std::sin(2 * std::numbers::pi * 110 * detune * t) + 0.5 * std::sin(2 * std::numbers::pi * 277 * t) +
                         0.3 * std::sin(2 * std::numbers::pi * 659 * detune * t);
    // A linear congruential step; the unsigned arithmetic wraps modulo 2^32.
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits over 2^24 give a value in [0, 1), shifted to [-0.5, 0.5).
    const double noise = (seed >> 8) / 16777216.0 - 0.5;
    // The partials sum to at most 1.8, so a sample stays within about 0.3 * 1.8 + 0.025 + 0.02 =
    // 0.585.
    samples[n] = static_cast<float>(0.3 * chord * std::exp(-age * 4) + 0.05 * noise + 0.02);
  }
  return samples;
}

// One plug-in instance, opened and resumed as a host does.
class TPlugin {
 public:
  // Settings go in before effMainsChanged turns processing on.
  TPlugin(float peak, float gain) : effect_(CreateZeftPlugin(BenchHost)) {
    Dispatch(effOpen);
    // The rate travels in the float argument, which the private Dispatch does not pass, so this
    // call goes to the dispatcher directly.
    effect_->dispatcher(effect_, effSetSampleRate, 0, 0, nullptr, kRate);
    Dispatch(effSetBlockSize, kBlock);
    effect_->setParameter(effect_, 0, peak);
    effect_->setParameter(effect_, 1, gain);
    Dispatch(effMainsChanged, 1);
  }
  ~TPlugin() { Dispatch(effClose); }
  // Copies are deleted because each copy would send effClose to the same effect from its
  // destructor.
  TPlugin(const TPlugin&) = delete;
  TPlugin& operator=(const TPlugin&) = delete;

  void Process(float* left, float* right, float* outLeft, float* outRight, int frames = kBlock) {
    float* inputs[] = {left, right};
    float* outputs[] = {outLeft, outRight};
    effect_->processReplacing(effect_, inputs, outputs, frames);
  }

  const TQuonEffect& Leveler() const {
    // Reaches the runtime through the AEffect's object pointer; the reference is usable only while
    // this instance is open.
    return *static_cast<TQuonEffect*>(VeST_GetRuntime(static_cast<CVeST*>(effect_->object)));
  }

 private:
  void Dispatch(VstInt32 opcode, VstIntPtr value = 0) {
    effect_->dispatcher(effect_, opcode, 0, value, nullptr, 0.0f);
  }

  AEffect* effect_;
};

// The floor: every step of the effect's frame as a plain loop. Settings,
// coefficients and the shape table are taken from a resumed plug-in; the
// state lives in locals for the whole block.
class TPlainLeveler {
 public:
  // Takes the controls, the setup, the table, windowLimit and active from the source; every other
  // state field starts at zero. CheckPlainLoopMatches builds it before the plug-in has processed a
  // frame.
  explicit TPlainLeveler(const TQuonEffect& source)
      : c_(source.controls), s_(source.setup), table_(kTableCells) {
    for (int i = 0; i < kTableCells; ++i) table_[i] = source.MemoryRead(i);
    windowLimit_ = source.state.windowLimit;
    active_ = source.state.active;
  }

  void Process(const float* inLeft, const float* inRight, float* outLeft, float* outRight, int frames);

 private:
  // Lookups reach cell floor(min(tableLimit, r * tableScale)) + 1 + tableBase, which must stay
  // below this count.
  static constexpr int kTableCells = 12003;

  // Holds only the control fields the loop reads, copied by value.
  struct TSettings {
    explicit TSettings(const TLevelerControls& c)
        : drive(c.drive), makeupGain(c.makeupGain), slowExponent(c.slowExponent),
          emphasisAmount(c.emphasisAmount), loudCoef(c.loudCoef), coloration(c.coloration) {}
    double drive, makeupGain, slowExponent, emphasisAmount, loudCoef, coloration;
  };
  struct TCoefficients {
    explicit TCoefficients(const TLevelerSetup& s)
        : ceilingRelease(s.ceilingRelease), tableBase(s.tableBase), tableScale(s.tableScale),
          tableLimit(s.tableLimit), checkInterval(s.checkInterval), slowCoef(s.slowCoef),
          detLowCoef(s.detLowCoef), detHighCoef(s.detHighCoef), fat200Coef(s.fat200Coef),
          fat400Coef(s.fat400Coef), quietCoef(s.quietCoef), shapeCoef(s.shapeCoef),
          holdRelease(s.holdRelease), peakRelease(s.peakRelease), holdMix(s.holdMix) {}
    double ceilingRelease, tableBase, tableScale, tableLimit, checkInterval, slowCoef;
    double detLowCoef, detHighCoef, fat200Coef, fat400Coef, quietCoef, shapeCoef;
    double holdRelease, peakRelease, holdMix;
  };

  TSettings c_;
  TCoefficients s_;
  std::vector<double> table_;
  double windowCount_ = 0, windowPeak_ = 0, windowLimit_ = 0, active_ = 0;
  double lastOutL_ = 0, lastOutR_ = 0, detHighState_ = 0, detLowState_ = 0;
  double peakEnv_ = 0, holdEnv_ = 0, fastMeanSquare_ = 0, slowMeanSquare_ = 0;
  double shapeSmooth_ = 0, gain_ = 0, fat200State_ = 0, fat400State_ = 0, ceiling_ = 0;
};

void TPlainLeveler::Process(const float* inLeft, const float* inRight, float* outLeft,
                            float* outRight, int frames) {
  // Members are copied into locals here and written back after the loop, so the next call carries
  // on from this block's last frame.
  const TSettings c = c_;
  const TCoefficients s = s_;
  const double* const table = table_.data();
  double windowCount = windowCount_, windowPeak = windowPeak_, windowLimit = windowLimit_;
  double active = active_, lastOutL = lastOutL_, lastOutR = lastOutR_;
  double detHighState = detHighState_, detLowState = detLowState_, peakEnv = peakEnv_;
  double holdEnv = holdEnv_, fastMeanSquare = fastMeanSquare_, slowMeanSquare = slowMeanSquare_;
  double shapeSmooth = shapeSmooth_, gain = gain_, fat200State = fat200State_;
  double fat400State = fat400State_, ceiling = ceiling_;
  for (int n = 0; n < frames; ++n) {
    // A NaN or infinite input counts as silence for both the window and the output.
    const double inL = std::isfinite(inLeft[n]) ? inLeft[n] : 0.0;
    const double inR = std::isfinite(inRight[n]) ? inRight[n] : 0.0;
    // The window counts frames and keeps the largest |L| + |R|. When the count passes the limit,
    // active is set and the window restarts. After a silent window the limit is 2, so the next
    // check comes on the third frame; after a non-silent one it is checkInterval.
    windowCount = windowCount + 1;
    const double sum = std::fabs(inL) + std::fabs(inR);
    windowPeak = sum > windowPeak ? sum : windowPeak;
    if (windowCount > windowLimit) {
      active = windowPeak > 1e-8 ? 1 : 0;
      windowLimit = windowPeak > 1e-8 ? s.checkInterval : 2;
      windowPeak = 0;
      windowCount = 0;
    }
    // The shortcut needs an inactive window and a gain that has recovered to 0.999 or more. It
    // passes the input times makeupGain. If either side would exceed 0.989, the frame falls
    // through to the full path and its ceiling.
    if (std::fabs(active) < 0.00001 && !(gain < 0.999)) {
      const double oL = inL * c.makeupGain, oR = inR * c.makeupGain;
      if (!(std::fabs(oL) > 0.989 || std::fabs(oR) > 0.989)) {
        outLeft[n] = static_cast<float>(oL);
        outRight[n] = static_cast<float>(oR);
        continue;
      }
    }
    // The detector reads the previous frame's output, taking the sample with the larger magnitude
    // and keeping its sign.
    const double d = std::fabs(lastOutL) >= std::fabs(lastOutR) ? lastOutL : lastOutR;
    detHighState = detHighState + (d - detHighState + 1e-9) * s.detHighCoef;
    // e adds emphasisAmount times the part of d that the slow one-pole has not followed.
    const double e = d + (d - detHighState) * c.emphasisAmount;
    detLowState = detLowState + (e - detLowState + 1e-9) * s.detLowCoef;
    // The level is e's distance from its own one-pole average, scaled by drive.
    const double detLevel = std::fabs(e - detLowState) * c.drive;
    // It rises at once to detLevel and otherwise decays toward it by peakRelease each frame.
    const double released = detLevel + (peakEnv - detLevel) * s.peakRelease;
    peakEnv = released > detLevel ? released : detLevel;
    // The hold jumps up to peakEnv; otherwise it blends its own decay with peakEnv.
    holdEnv = peakEnv > holdEnv ? peakEnv : holdEnv * s.holdRelease + peakEnv * s.holdMix;
    const double t = holdEnv * holdEnv * 0.2;
    // coef is quietCoef when holdEnv is 0 (t = 0, weight 1). It moves toward loudCoef as holdEnv
    // grows; at holdEnv = √5, t = 1 and coef lies halfway between the two.
    const double coef = c.loudCoef + (s.quietCoef - c.loudCoef) * (1 / (t + 1));
    fastMeanSquare = fastMeanSquare + (detLevel * detLevel - fastMeanSquare) * coef;
    const double r = std::sqrt(std::fabs(fastMeanSquare));
    // p is the table position, capped at tableLimit. For r * tableScale = 3.7, i = 3 and the
    // fraction is 0.7. At or below 1, p and i are both 1, the fraction is 0, and y0 alone is read.
    double p = s.tableLimit < r * s.tableScale ? s.tableLimit : r * s.tableScale;
    double i = 1;
    if (p > 1) {
      i = std::floor(p);
    } else {
      p = 1;
    }
    const double y0 = table[static_cast<int>(i + s.tableBase)];
    const double y1 = table[static_cast<int>((i + 1) + s.tableBase)];
    // The interpolated cell is smoothed by shapeCoef before it acts on the gain.
    shapeSmooth = shapeSmooth + ((y0 + (p - i) * (y1 - y0)) - shapeSmooth) * s.shapeCoef;
    slowMeanSquare = slowMeanSquare + (detLevel * detLevel - slowMeanSquare) * s.slowCoef;
    // pow of a non-negative base is not negative, so g is at least 1.
    const double g = std::pow(std::sqrt(std::fabs(slowMeanSquare)), c.slowExponent) + 1;
    // For positive g this divides by max(shapeSmooth, 1) * g, so gain stays at or below 1. For
    // example, shapeSmooth 1.5 and g 1.2 give gain 1/1.8 ≈ 0.556.
    gain = 1 / (shapeSmooth * g > g ? shapeSmooth * g : g);
    // k is the reduction, 1 - gain; the coloration branches scale their boost by it, so they add
    // nothing while gain is 1.
    const double k = 1 - gain;
    double mid = (inL + inR) * 0.5;
    double side = (inL - inR) * 0.5;
    // coloration is a double, so modes 1 and 2 match within 0.00001; any other value leaves mid
    // and side untouched.
    if (std::fabs(c.coloration - 1) < 0.00001) {
      fat200State = fat200State + (mid - fat200State + 1e-9) * s.fat200Coef;
      mid = mid + fat200State * k * 0.5;
      side = side * (k * 0.5 + 1);
    } else if (std::fabs(c.coloration - 2) < 0.00001) {
      side = side * (0.5 * k + 1);
      fat200State = fat200State + (mid - fat200State + 1e-9) * s.fat200Coef;
      fat400State = fat400State + (mid - fat400State + 1e-9) * s.fat400Coef;
      mid = mid + fat200State * k - fat400State * k * 0.708;
    }
    const double L = mid + side, R = mid - side;
    // One tenth passes without gain, so the applied factor is 0.1 + 0.9 * gain. A gain of 0.5
    // gives 0.55. These values also feed the detector on the next frame.
    lastOutL = L * 0.1 + L * gain * 0.9;
    lastOutR = R * 0.1 + R * gain * 0.9;
    const double oL = lastOutL * c.makeupGain, oR = lastOutR * c.makeupGain;
    const double m = std::fabs(oL) > std::fabs(oR) ? std::fabs(oL) : std::fabs(oR);
    // lim is 1 plus the overshoot above 0.989. The ceiling falls by ceilingRelease but never below
    // lim, so it is at least 1 from the first frame on and the divisions never divide by zero. At
    // m = 1.2, lim is 1.211 and the louder side comes out near 0.991.
    const double lim = m > 0.989 ? 1 + (m - 0.989) : 1;
    const double fallen = ceiling * s.ceilingRelease;
    ceiling = lim > fallen ? lim : fallen;
    outLeft[n] = static_cast<float>(oL / ceiling);
    outRight[n] = static_cast<float>(oR / ceiling);
  }
  windowCount_ = windowCount, windowPeak_ = windowPeak, windowLimit_ = windowLimit;
  active_ = active, lastOutL_ = lastOutL, lastOutR_ = lastOutR;
  detHighState_ = detHighState, detLowState_ = detLowState, peakEnv_ = peakEnv;
  holdEnv_ = holdEnv, fastMeanSquare_ = fastMeanSquare, slowMeanSquare_ = slowMeanSquare;
  shapeSmooth_ = shapeSmooth, gain_ = gain, fat200State_ = fat200State;
  fat400State_ = fat400State, ceiling_ = ceiling;
}

// The music and the output buffers, block by block in a loop.
struct TBuffers {
  TBuffers()
      : left(MusicChannel(kBlock * kSignalBlocks, 1.0, 1)),
        right(MusicChannel(kBlock * kSignalBlocks, 1.003, 2)),
        outLeft(kBlock),
        outRight(kBlock) {}
  // The int-block overloads step through the music in blocks of 512 and wrap after 200 of them.
  float* Left(int block) { return left.data() + block % kSignalBlocks * kBlock; }
  float* Right(int block) { return right.data() + block % kSignalBlocks * kBlock; }
  // Blocks of `frames` (a divisor of kBlock) one after another, in a loop.
  float* Left(long block, int frames) { return left.data() + Start(block, frames); }
  float* Right(long block, int frames) { return right.data() + Start(block, frames); }
  static long Start(long block, int frames) {
    // The product is taken in long. frames divides 512, so a block never runs past the end: with
    // frames 16, block 6400 starts at 102,400 % 102,400 = 0.
    return block * frames % (static_cast<long>(kBlock) * kSignalBlocks);
  }

  std::vector<float> left, right, outLeft, outRight;
};

constexpr float kPeak = 0.6f;  // Peak 6
constexpr float kGain = 0.3f;  // Gain 3

void ReportPerFrame(benchmark::State& state, int frames = kBlock) {
  // The counter is frames per second, inverted into seconds per frame, so the library reports time
  // per frame despite the key's name.
  state.SetItemsProcessed(state.iterations() * frames);
  state.counters["ns/frame"] = benchmark::Counter(static_cast<double>(state.iterations()) * frames,
                                                  benchmark::Counter::kIsRate |
                                                      benchmark::Counter::kInvert);
}

// The plain loop must give the plug-in's output bit for bit.
void CheckPlainLoopMatches() {
  TPlugin plugin(kPeak, kGain);
  TPlainLeveler plain(plugin.Leveler());
  TBuffers buffers;
  std::vector<float> plainLeft(kBlock), plainRight(kBlock);
  // Every block of the music, once, with the same input pointers for both. memcmp compares bits,
  // so signed zeros and NaN payloads must match as well.
  for (int block = 0; block < kSignalBlocks; ++block) {
    plugin.Process(buffers.Left(block), buffers.Right(block), buffers.outLeft.data(),
                   buffers.outRight.data());
    plain.Process(buffers.Left(block), buffers.Right(block), plainLeft.data(), plainRight.data(),
                  kBlock);
    if (std::memcmp(plainLeft.data(), buffers.outLeft.data(), kBlock * sizeof(float)) != 0 ||
        std::memcmp(plainRight.data(), buffers.outRight.data(), kBlock * sizeof(float)) != 0) {
      throw std::runtime_error("the plain loop differs from the plug-in in block " +
                               std::to_string(block));
    }
  }
}

// The block size is the argument.
void BM_ZeftCompressing(benchmark::State& state) {
  // frames must divide kBlock, as TBuffers::Start requires; the output buffers hold kBlock frames.
  const int frames = static_cast<int>(state.range(0));
  TPlugin plugin(kPeak, kGain);
  TBuffers buffers;
  long block = 0;
  for (auto _ : state) {
    plugin.Process(buffers.Left(block, frames), buffers.Right(block, frames),
                   buffers.outLeft.data(), buffers.outRight.data(), frames);
    // Makes the outputs count as used, so the processing is not optimised away.
    benchmark::ClobberMemory();
    ++block;
  }
  // The music's decays let the gain recover between onsets: the check is
  // that it compresses somewhere in one more pass over the music.
  double least = 1.0;
  // One full pass of 102,400 frames in blocks of `frames`; with 16 that is 32 * 200 = 6400 blocks.
  for (long more = 0; more < kBlock / frames * kSignalBlocks; ++more, ++block) {
    plugin.Process(buffers.Left(block, frames), buffers.Right(block, frames),
                   buffers.outLeft.data(), buffers.outRight.data(), frames);
    least = std::min(least, plugin.Leveler().state.gain);
  }
  // Negated so that a NaN gain also fails the check.
  if (!(least < 0.9)) state.SkipWithError("not compressing");
  ReportPerFrame(state, frames);
}

void BM_PlainLoopCompressing(benchmark::State& state) {
  TPlugin plugin(kPeak, kGain);
  TPlainLeveler plain(plugin.Leveler());
  TBuffers buffers;
  // An int counter suffices here: Left(int) reduces it modulo kSignalBlocks.
  int block = 0;
  for (auto _ : state) {
    plain.Process(buffers.Left(block), buffers.Right(block), buffers.outLeft.data(),
                  buffers.outRight.data(), kBlock);
    benchmark::ClobberMemory();
    ++block;
  }
  ReportPerFrame(state);
}

void BM_ZeftBypassedSilence(benchmark::State& state) {
  const int frames = static_cast<int>(state.range(0));
  TPlugin plugin(kPeak, kGain);
  std::vector<float> silence(kBlock, 0.0f), outLeft(kBlock), outRight(kBlock);
  // Ten blocks, 5,120 frames of silence, before the check that the state meets the bypass
  // condition the plain loop tests: active 0 and gain at least 0.999.
  for (int block = 0; block < 10; ++block) {
    plugin.Process(silence.data(), silence.data(), outLeft.data(), outRight.data());
  }
  const TLevelerState& leveler = plugin.Leveler().state;
  if (!(leveler.active == 0.0 && leveler.gain >= 0.999)) state.SkipWithError("not bypassed");
  for (auto _ : state) {
    plugin.Process(silence.data(), silence.data(), outLeft.data(), outRight.data(), frames);
    benchmark::ClobberMemory();
  }
  ReportPerFrame(state, frames);
}

// Blocks of 16 and 32 show what each block pays beside its frames.
BENCHMARK(BM_ZeftCompressing)->Arg(kBlock)->Arg(32)->Arg(16);
// Registered without an argument; the reporter files it under /512.
BENCHMARK(BM_PlainLoopCompressing);
BENCHMARK(BM_ZeftBypassedSilence)->Arg(kBlock)->Arg(32)->Arg(16);

// Lists the runs as usual and keeps the fastest ns per frame of each (the
// machine may be shared; use --benchmark_repetitions), then prints them with
// the ratio of the plug-in to the plain loop.
class TFrameReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      // Only iteration runs are kept; aggregate rows from repetitions are skipped.
      if (run.run_type != Run::RT_Iteration) continue;
      // The argument string is the block size; a run without one used blocks of kBlock.
      const double frames = run.run_name.args.empty() ? kBlock : std::stod(run.run_name.args);
      // Adjusted CPU time is per iteration in the run's time unit (nanoseconds by default),
      // divided here by the frames of one call.
      const double perFrame = run.GetAdjustedCPUTime() / frames;
      double& best = perFrame_[run.run_name.function_name + (run.run_name.args.empty()
                                                                  ? "/" + std::to_string(kBlock)
                                                                  : "/" + run.run_name.args)];
      // The map creates missing entries as 0.0, which marks "no run yet"; after that only a
      // smaller time replaces it.
      if (best == 0.0 || perFrame < best) best = perFrame;
    }
  }

  void PrintSummary() const {
    std::printf("\n%-26s %10s\n", "", "ns/frame");
    for (const auto& [name, perFrame] : perFrame_) std::printf("%-26s %10.2f\n", name.c_str(), perFrame);
    // The ratio is printed only when a filter has left both 512-frame entries in the map.
    const auto ours = perFrame_.find("BM_ZeftCompressing/512");
    const auto floor = perFrame_.find("BM_PlainLoopCompressing/512");
    if (ours != perFrame_.end() && floor != perFrame_.end()) {
      std::printf("%-26s %10.3f\n", "compressing / plain loop", ours->second / floor->second);
    }
    for (const char* name : {"BM_ZeftCompressing", "BM_ZeftBypassedSilence"}) {
      for (const int frames : {32, 16}) {
        const auto small = perFrame_.find(std::string(name) + "/" + std::to_string(frames));
        const auto large = perFrame_.find(std::string(name) + "/" + std::to_string(kBlock));
        if (small == perFrame_.end() || large == perFrame_.end()) continue;
        // Above 1 means a frame in small blocks costs more than in blocks of 512.
        std::printf("%-26s %10.3f\n", (small->first + " / " + std::to_string(kBlock)).c_str(),
                    small->second / large->second);
      }
    }
  }

 private:
  std::map<std::string, double> perFrame_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Any argument the library does not take ends the program with status 1.
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  try {
    // The bit-for-bit check runs before any timing; if it fails, nothing is measured.
    CheckPlainLoopMatches();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  TFrameReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Printed after every run has been reported, so the minima cover all repetitions.
  reporter.PrintSummary();
  benchmark::Shutdown();
  return 0;
}
