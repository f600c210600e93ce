// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/quon_description.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "runtime/data_files.h"
#include "runtime/quon_memory.h"
#include "runtime/module_path.h"

void CQuonDescription::DeclareSlider(const TSliderDeclaration& declaration) {
  SliderValues[declaration.number & 127] = declaration.defaultValue;
  TSliderRecord record;
  record.Number = declaration.number;
  record.Default = declaration.defaultValue;
  record.Minimum = declaration.minimum;
  record.Maximum = declaration.maximum;
  record.Step = declaration.step;
  record.Folder = declaration.folder;
  record.Label = declaration.label;
  record.Name = declaration.name;
  Sliders.push_back(std::move(record));
  CompleteDeclaration(Sliders.back());
}

// A slider declared with a folder offers that folder's data files as items.
void CQuonDescription::CompleteDeclaration(TSliderRecord& record) {
  if (record.Listed) return;
  record.Listed = true;
  if (record.Folder.empty()) return;
  ListDataFiles(AbsolutePath(record.Folder), record.Items);
  if (record.Items.empty()) record.Items.emplace_back("(No Data Files)");
  record.Default = 0.0;
  record.Minimum = 0.0;
  record.Maximum = static_cast<double>(record.Items.size() - 1);
  record.Step = 0.5;
}

void CQuonDescription::AddSliderItem(const std::string& item) {
  if (!Sliders.empty()) Sliders.back().Items.push_back(item);
}

const TSliderRecord* CQuonDescription::Record(std::int32_t index) const noexcept {
  if (index < 0 || static_cast<std::size_t>(index) >= Sliders.size()) return nullptr;
  return &Sliders[static_cast<std::size_t>(index)];
}

std::int32_t CQuonDescription::ParameterOfSlider(std::int32_t number) const noexcept {
  for (std::size_t i = 0; i < Sliders.size(); ++i) {
    if (Sliders[i].Number == number) return static_cast<std::int32_t>(i);
  }
  return -1;
}

double CQuonDescription::GetParameter(std::int32_t index) const noexcept {
  const TSliderRecord* r = Record(index);
  if (r == nullptr) return 0.0;
  return (SliderValues[r->Number & 127] - r->Minimum) / (r->Maximum - r->Minimum);
}

void CQuonDescription::SetParameter(std::int32_t index, double value) {
  const TSliderRecord* r = Record(index);
  // A non-finite host value would make every setting derived from it NaN.
  if (r == nullptr || !std::isfinite(value)) return;
  // One outside 0..1 would take the slider out of the range the effect's
  // arithmetic is written for (a negative Peak makes the drive NaN for good).
  const double x = (r->Maximum - r->Minimum) * std::clamp(value, 0.0, 1.0) + r->Minimum;
  const double q = std::floor((x + 0.5 * r->Step) / r->Step) * r->Step;
  SharedDouble& slider = SliderValues[r->Number & 127];
  const double d = q - slider;
  if (-0.00001 < d && d < 0.00001) return;
  slider = q;
  if (r->Variable != nullptr) *r->Variable = q;
  SliderChanged();
}

// A restored value outside its range is taken as a host value outside 0..1
// is: clamped, since the arithmetic is written for the range (a Peak of -1
// made every output NaN).
void CQuonDescription::ClampSlidersToRanges() noexcept {
  for (const TSliderRecord& r : Sliders) {
    SharedDouble& slider = SliderValues[r.Number & 127];
    const double value = slider;
    const double clamped =
        std::clamp(value, std::min(r.Minimum, r.Maximum), std::max(r.Minimum, r.Maximum));
    if (clamped != value) slider = clamped;
  }
}

std::string CQuonDescription::GetParameterDisplay(std::int32_t index) const {
  const TSliderRecord* r = Record(index);
  if (r == nullptr) return {};
  const double v = SliderValues[r->Number & 127];
  const auto n = static_cast<std::int32_t>(r->Items.size());
  if (n >= 1) {
    std::int32_t k = TruncateToInt((n - 1) * (v - r->Minimum) / (r->Maximum - r->Minimum));
    if (k < 0) k = 0;
    if (k > n - 1) k = n - 1;
    return r->Items[static_cast<std::size_t>(k)];
  }
  char text[64];
  std::snprintf(text, sizeof text, "%.2f", v);
  return text;
}

std::string CQuonDescription::GetParameterName(std::int32_t index) const {
  const TSliderRecord* r = Record(index);
  return r == nullptr ? std::string() : r->Name;
}

std::string CQuonDescription::GetParameterLabel(std::int32_t index) const {
  const TSliderRecord* r = Record(index);
  return r == nullptr ? std::string() : r->Label;
}
