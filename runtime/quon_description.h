// SPDX-License-Identifier: GPL-3.0-or-later
// What the host sees of an effect before any audio flows: its description
// texts and the declared sliders, each one automatable parameter. The host
// sees every parameter in 0..1; the effect sees values in the slider's own
// range, quantised to its step.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/quon_samples.h"

struct TSliderRecord {
  std::vector<std::string> Items;  // option names of an enumerated slider
  bool Listed = false;             // the declaration has been completed
  std::int32_t Number = 0;         // index of the value in SliderValues
  SharedDouble* Variable = nullptr;  // receives the value when the host sets it
  double Default = 0.0;
  double Minimum = 0.0;
  double Maximum = 0.0;
  double Step = 0.0;
  std::string Folder;  // a data-file slider lists this folder's files as items
  std::string Label;
  std::string Name;
};

struct TSliderDeclaration {
  std::int32_t number;
  double defaultValue;
  double minimum;
  double maximum;
  double step;
  std::string name;
  std::string label;
  std::string folder;
};

class CQuonDescription : public CQuonSamples {
 public:
  std::vector<TSliderRecord> Sliders;
  std::string EffectName;
  std::string ProductString;
  std::string VendorString;
  std::string ProgramName;
  std::int32_t VendorVersion = 0;
  std::int32_t UniqueId = 0;
  std::int32_t ChannelCount = 0;

  // Used by an effect's constructor only: entries never move afterwards.
  void DeclareSlider(const TSliderDeclaration& declaration);
  void AddSliderItem(const std::string& item);

  // The host's view of parameter index (0-based); an index that names no
  // slider reads 0 and an empty text, and setting it does nothing.
  double GetParameter(std::int32_t index) const noexcept;
  void SetParameter(std::int32_t index, double value);
  // The parameter index of slider `number`; -1 when none is declared.
  std::int32_t ParameterOfSlider(std::int32_t number) const noexcept;
  // Every declared slider into its range.
  void ClampSlidersToRanges() noexcept;
  std::string GetParameterDisplay(std::int32_t index) const;
  std::string GetParameterName(std::int32_t index) const;
  std::string GetParameterLabel(std::int32_t index) const;

 protected:
  CQuonDescription() = default;
  ~CQuonDescription() = default;

 private:
  const TSliderRecord* Record(std::int32_t index) const noexcept;
  static void CompleteDeclaration(TSliderRecord& record);
};
