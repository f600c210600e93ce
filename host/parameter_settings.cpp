// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/parameter_settings.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

#include "runtime/user_text.h"

namespace host {
namespace {

constexpr int kSweepSteps = 1000;
constexpr int kMaxBisections = 64;
constexpr std::size_t kMaxListedTexts = 12;

std::string Trim(const std::string& text) { return std::string(Trimmed(text)); }

// The number a whole text spells, if it spells one.
std::optional<double> WholeNumber(const std::string& text) {
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || std::isnan(number)) return std::nullopt;
  return number;
}

// The number a display text starts with ("20.0 ms" gives 20), else NaN.
double LeadingNumber(const std::string& text) {
  const std::string trimmed = Trim(text);
  char* end = nullptr;
  const double number = std::strtod(trimmed.c_str(), &end);
  return end == trimmed.c_str() ? std::nan("") : number;
}

// Half a unit in the last digit a display text shows: 0.005 for "6.50".
double HalfUnit(const std::string& text) {
  const std::string trimmed = Trim(text);
  const auto point = trimmed.find('.');
  if (point == std::string::npos) return 0.5;
  std::size_t digits = 0;
  while (point + 1 + digits < trimmed.size() &&
         std::isdigit(static_cast<unsigned char>(trimmed[point + 1 + digits]))) {
    ++digits;
  }
  return 0.5 * std::pow(10.0, -static_cast<double>(digits));
}

// The value with a trailing unit label removed ("-6 dB" with label "dB").
std::string WithoutLabel(const std::string& value, const std::string& label) {
  const std::string unit = Trim(label);
  if (unit.empty() || value.size() <= unit.size()) return value;
  const std::string tail = value.substr(value.size() - unit.size());
  return SameIgnoringCase(tail, unit) ? Trim(value.substr(0, value.size() - unit.size())) : value;
}

struct Shown {
  std::string text;
  double number;  // NaN when the text is not a number
};

// Looks for the normalised value of one parameter by setting values and
// reading back the plug-in's display text.
class ParameterSearch {
 public:
  ParameterSearch(Plugin& plugin, VstInt32 index, std::string request)
      : plugin_(plugin), index_(index), request_(std::move(request)) {
    for (int k = 0; k <= kSweepSteps; ++k) {
      const float x = static_cast<float>(k) / kSweepSteps;
      grid_.push_back(x);
      sweep_.push_back(At(x));
    }
  }

  // What the sweep showed, each text once, from 0 up.
  std::vector<std::string> DistinctTexts() const {
    std::vector<std::string> texts;
    for (const Shown& shown : sweep_) {
      if (std::find(texts.begin(), texts.end(), shown.text) == texts.end()) {
        texts.push_back(shown.text);
      }
    }
    return texts;
  }

  // Why the last value found is not the one asked for, or empty.
  const std::string& note() const { return note_; }

  // The normalised value to set for a displayed value.
  float Find(const std::string& value) {
    note_.clear();
    if (const auto k = FindText(value)) return MiddleOfRun(grid_[*k]);
    if (const auto number = WholeNumber(value)) return FindNumber(*number);
    throw HostError(request_ + ": the plug-in never shows this value" + ShownTexts());
  }

 private:
  Shown At(float x) {
    plugin_.SetParameter(index_, x);
    std::string text = Trim(plugin_.ParameterDisplay(index_));
    const double number = LeadingNumber(text);
    return {std::move(text), number};
  }

  std::optional<std::size_t> FindText(const std::string& value) const {
    return FindNamed(
        sweep_.size(), [&](std::size_t k) -> const std::string& { return sweep_[k].text; }, value);
  }

  float FindNumber(double wanted) {
    CheckRange(wanted);
    for (std::size_t k = 0; k + 1 < sweep_.size(); ++k) {
      const double a = sweep_[k].number, b = sweep_[k + 1].number;
      if ((a <= wanted && wanted <= b) || (b <= wanted && wanted <= a)) {
        return Closest(wanted, grid_[k], grid_[k + 1]);
      }
    }
    throw HostError(request_ + ": the plug-in never shows this value" + ShownTexts());
  }

  void CheckRange(double wanted) const {
    const Shown* low = nullptr;
    const Shown* high = nullptr;
    for (const Shown& shown : sweep_) {
      if (std::isnan(shown.number)) continue;
      if (low == nullptr || shown.number < low->number) low = &shown;
      if (high == nullptr || shown.number > high->number) high = &shown;
    }
    if (low == nullptr) {
      throw HostError(request_ + ": the plug-in shows no numbers for this parameter" +
                      ShownTexts());
    }
    if (wanted < low->number - HalfUnit(low->text) ||
        wanted > high->number + HalfUnit(high->text)) {
      throw HostError(request_ + ": out of range (" + low->text + " to " + high->text + ")");
    }
  }

  // Bisects between two values whose displays lie on either side of the
  // wanted number, then takes the nearer display if it shows the number.
  float Closest(double wanted, float below, float above) {
    const bool belowIsLess = At(below).number <= wanted;
    for (int i = 0; i < kMaxBisections && std::nextafter(below, above) != above; ++i) {
      const float middle = below + (above - below) / 2;
      const bool less = At(middle).number <= wanted;
      (less == belowIsLess ? below : above) = middle;
    }
    const Shown low = At(below), high = At(above);
    const bool lowNearer = std::abs(low.number - wanted) <= std::abs(high.number - wanted);
    const Shown& nearest = lowNearer ? low : high;
    const float x = lowNearer ? below : above;
    const float middle = MiddleOfRun(x);
    // Where every float shows a different text, the display is finer than
    // the parameter itself: the nearest value is as close as any host gets.
    const bool finerThanParameter = middle == x && RunIsOneValue(x);
    if (std::abs(nearest.number - wanted) > HalfUnit(nearest.text) && !finerThanParameter) {
      note_ = request_ + " lies between the steps " + low.text + " and " + high.text + "; took " +
              nearest.text;
    }
    return middle;
  }

  bool RunIsOneValue(float x) {
    const std::string text = At(x).text;
    return At(std::nextafter(x, 0.0f)).text != text && At(std::nextafter(x, 1.0f)).text != text;
  }

  // The middle of the values around x that show the same text as x.
  float MiddleOfRun(float x) {
    const std::string text = At(x).text;
    const float low = Edge(text, x, 0.0f);
    const float high = Edge(text, x, 1.0f);
    return low + (high - low) / 2;
  }

  // The last value from inside towards limit that still shows text.
  float Edge(const std::string& text, float inside, float limit) {
    float outside = inside;
    // Step over the sweep's grid first, then bisect the last step.
    while (outside != limit) {
      const float next =
          std::clamp(outside + (limit > inside ? 1.0f : -1.0f) / kSweepSteps, 0.0f, 1.0f);
      if (At(next).text != text) {
        outside = next;
        break;
      }
      inside = outside = next;
    }
    if (At(outside).text == text) return outside;
    for (int i = 0; i < kMaxBisections && std::nextafter(inside, outside) != outside; ++i) {
      const float middle = inside + (outside - inside) / 2;
      (At(middle).text == text ? inside : outside) = middle;
    }
    return inside;
  }

  // " (it shows A, B, C)" when the parameter shows only a few texts.
  std::string ShownTexts() const {
    const std::vector<std::string> texts = DistinctTexts();
    if (texts.size() > kMaxListedTexts) return {};
    std::string list;
    for (const std::string& text : texts) list += (list.empty() ? "" : ", ") + text;
    return " (it shows " + list + ")";
  }

  Plugin& plugin_;
  VstInt32 index_;
  std::string request_;
  std::string note_;
  std::vector<float> grid_;
  std::vector<Shown> sweep_;
};

// A normalised value "0.65n", if the text is one.
std::optional<double> NormalisedValue(const std::string& value) {
  if (value.size() < 2 || value.back() != 'n') return std::nullopt;
  return WholeNumber(value.substr(0, value.size() - 1));
}

std::string ParameterNames(Plugin& plugin) {
  std::string names;
  for (VstInt32 i = 0; i < plugin.effect().numParams; ++i) {
    names += (names.empty() ? "" : ", ") + Trim(plugin.ParameterName(i));
  }
  return names;
}

}  // namespace

ParameterSetting ParseSetting(const std::string& text) {
  const auto equals = text.find('=');
  if (equals == std::string::npos) {
    throw HostError("'" + text + "' is not a setting: write NAME=VALUE");
  }
  ParameterSetting setting{Trim(text.substr(0, equals)), Trim(text.substr(equals + 1))};
  if (setting.parameter.empty() || setting.value.empty()) {
    throw HostError("'" + text + "' is not a setting: write NAME=VALUE");
  }
  return setting;
}

VstInt32 FindParameter(Plugin& plugin, const std::string& parameter) {
  const VstInt32 count = plugin.effect().numParams;
  const auto named = FindNamed(
      static_cast<std::size_t>(count),
      [&](std::size_t i) { return Trim(plugin.ParameterName(static_cast<VstInt32>(i))); }, parameter);
  if (named) return static_cast<VstInt32>(*named);
  const bool digits = std::all_of(parameter.begin(), parameter.end(), [](char c) {
    return std::isdigit(static_cast<unsigned char>(c));
  });
  if (digits && parameter.size() < 10 && std::stol(parameter) < count) {
    return static_cast<VstInt32>(std::stol(parameter));
  }
  throw HostError("unknown parameter '" + parameter + "' (the plug-in has " +
                  (count == 0 ? std::string("none") : ParameterNames(plugin)) + ")");
}

AppliedSetting ApplySetting(Plugin& plugin, const ParameterSetting& setting) {
  const VstInt32 index = FindParameter(plugin, setting.parameter);
  const std::string request = setting.parameter + "=" + setting.value;
  float normalised = 0.0f;
  std::string note;
  if (const auto value = NormalisedValue(setting.value)) {
    if (*value < 0.0 || *value > 1.0) throw HostError(request + ": out of range (0n to 1n)");
    normalised = static_cast<float>(*value);
  } else {
    ParameterSearch search(plugin, index, request);
    normalised = search.Find(WithoutLabel(setting.value, plugin.ParameterLabel(index)));
    note = search.note();
  }
  plugin.SetParameter(index, normalised);
  return {index, Trim(plugin.ParameterName(index)), normalised,
          Trim(plugin.ParameterDisplay(index)), note};
}

std::vector<AppliedSetting> ApplySettings(Plugin& plugin, const std::vector<std::string>& texts) {
  std::vector<AppliedSetting> applied;
  for (const std::string& text : texts) applied.push_back(ApplySetting(plugin, ParseSetting(text)));
  return applied;
}

ParameterDescription DescribeParameter(Plugin& plugin, VstInt32 index) {
  const float value = plugin.Parameter(index);
  ParameterDescription description{Trim(plugin.ParameterName(index)),
                                   Trim(plugin.ParameterLabel(index)),
                                   "",
                                   "",
                                   Trim(plugin.ParameterDisplay(index)),
                                   0};
  const std::vector<std::string> texts =
      ParameterSearch(plugin, index, description.name).DistinctTexts();
  plugin.SetParameter(index, 0.0f);
  description.atZero = Trim(plugin.ParameterDisplay(index));
  plugin.SetParameter(index, 1.0f);
  description.atOne = Trim(plugin.ParameterDisplay(index));
  plugin.SetParameter(index, value);
  description.steps = static_cast<int>(texts.size());
  description.continuous = texts.size() > static_cast<std::size_t>(kSweepSteps);
  return description;
}

}  // namespace host
