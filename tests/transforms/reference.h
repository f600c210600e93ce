// SPDX-License-Identifier: GPL-3.0-or-later
// Plain long-double references for the transform tests.
#pragma once

#include <cmath>
#include <complex>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

namespace reference {

using LongComplex = std::complex<long double>;

inline constexpr long double kPi = std::numbers::pi_v<long double>;

// The frequency a forward transform leaves at position p.
inline int OutputFrequency(int points, int p) {
  if (points <= 2) return p;
  if (p < points / 2) return 2 * OutputFrequency(points / 2, p);
  if (p < 3 * points / 4) return 4 * OutputFrequency(points / 4, p - points / 2) + 1;
  return (4 * OutputFrequency(points / 4, p - 3 * points / 4) - 1 + points) % points;
}

// Σ_n x_n e^{sign·2πi nk/N}: radix 2 over bit-reversed input, every factor
// taken from cosl/sinl of its own angle.
inline std::vector<LongComplex> Dft(const std::vector<LongComplex>& x, int sign) {
  const std::size_t n = x.size();
  std::vector<LongComplex> out(n);
  for (std::size_t i = 0, reversed = 0; i < n; ++i) {
    out[reversed] = x[i];
    std::size_t bit = n >> 1;
    for (; bit != 0 && (reversed & bit) != 0; bit >>= 1) reversed ^= bit;
    reversed |= bit;
  }
  std::vector<LongComplex> factors(n / 2);
  for (std::size_t k = 0; k < n / 2; ++k) {
    const long double angle = sign * 2 * kPi * k / n;
    factors[k] = LongComplex(cosl(angle), sinl(angle));
  }
  for (std::size_t span = 1; span < n; span *= 2) {
    const std::size_t stride = n / (2 * span);
    for (std::size_t start = 0; start < n; start += 2 * span) {
      for (std::size_t j = 0; j < span; ++j) {
        const LongComplex t = factors[j * stride] * out[start + span + j];
        out[start + span + j] = out[start + j] - t;
        out[start + j] += t;
      }
    }
  }
  return out;
}

// Interleaved doubles, uniform in [-1, 1).
inline std::vector<double> RandomSignal(std::size_t count, unsigned seed) {
  std::mt19937_64 generator(seed);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> values(count);
  for (double& v : values) v = uniform(generator);
  return values;
}

inline std::vector<LongComplex> ToComplex(const std::vector<double>& interleaved) {
  std::vector<LongComplex> values(interleaved.size() / 2);
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = LongComplex(interleaved[2 * i], interleaved[2 * i + 1]);
  }
  return values;
}

// ||actual - expected|| / ||expected||; `at(i)` maps an index of actual to the
// one of expected.
template <typename Map>
long double RelativeError(const std::vector<double>& actual,
                          const std::vector<LongComplex>& expected, Map at) {
  long double error = 0, norm = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const LongComplex want = expected[at(i)];
    error += std::norm(LongComplex(actual[2 * i], actual[2 * i + 1]) - want);
    norm += std::norm(want);
  }
  return sqrtl(error / norm);
}

// Σ_n x[n] cos(2π/N (n + 1/2 + N/4)(k + 1/2))
inline long double MdctBasis(int points, int n, int k) {
  return cosl(2 * kPi / points * (n + 0.5L + points / 4) * (k + 0.5L));
}

inline long double Window(int points, int i) { return sinl((i + 0.5L) * kPi / points); }

}  // namespace reference
