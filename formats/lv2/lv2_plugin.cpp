// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/lv2/lv2_plugin.h"

#include <lv2/atom/atom.h>
#include <lv2/buf-size/buf-size.h>
#include <lv2/options/options.h>

#include <cmath>

#include "formats/lv2/lv2_features.h"

namespace formats::lv2 {
namespace {

// What the plug-in is told of blocks when the host gives no options; ZEFT
// only stores it, and processes any number of frames.
constexpr int kDefaultBlockSize = 1024;

// The longest block the host promises, from its options, if it gives one.
int BlockSize(const LV2_Feature* const* features, LV2_URID_Map* map) {
  const auto* option =
      static_cast<const LV2_Options_Option*>(FeatureData(features, LV2_OPTIONS__options));
  if (map == nullptr || option == nullptr) return kDefaultBlockSize;
  const LV2_URID maxLength = map->map(map->handle, LV2_BUF_SIZE__maxBlockLength);
  const LV2_URID intType = map->map(map->handle, LV2_ATOM__Int);
  for (; option != nullptr && option->key != 0; ++option) {
    if (option->key == maxLength && option->type == intType && option->value != nullptr) {
      return *static_cast<const std::int32_t*>(option->value);
    }
  }
  return kDefaultBlockSize;
}

}  // namespace

std::unique_ptr<Lv2Plugin> Lv2Plugin::Create(double sampleRate,
                                             const LV2_Feature* const* features) {
  std::unique_ptr<Lv2Plugin> plugin(new Lv2Plugin);
  plugin->instance_ = ZeftInstance::Create(*plugin);
  if (plugin->instance_ == nullptr) return nullptr;
  auto* map = static_cast<LV2_URID_Map*>(FeatureData(features, LV2_URID__map));
  if (map != nullptr) {
    plugin->chunkKey_ = map->map(map->handle, kChunkUri);
    plugin->chunkType_ = map->map(map->handle, LV2_ATOM__Chunk);
  }
  const auto count = static_cast<std::size_t>(plugin->instance_->parameterCount());
  plugin->controls_.assign(count, nullptr);
  // Not a number: every port's first value is a change.
  plugin->seen_.assign(count, std::nanf(""));
  plugin->instance_->setSampleRate(sampleRate);
  plugin->instance_->setBlockSize(BlockSize(features, map));
  return plugin;
}

void Lv2Plugin::ConnectPort(std::uint32_t port, void* data) noexcept {
  switch (port) {
    case kInputLeft:
    case kInputRight:
      inputs_[port - kInputLeft] = static_cast<const float*>(data);
      return;
    case kOutputLeft:
    case kOutputRight:
      outputs_[port - kOutputLeft] = static_cast<float*>(data);
      return;
    default:
      if (port - kFirstControl < controls_.size()) {
        controls_[port - kFirstControl] = static_cast<const float*>(data);
      }
  }
}

void Lv2Plugin::Run(std::uint32_t frames) noexcept {
  ApplyControls();
  if (frames == 0) return;
  instance_->process(inputs_.data(), outputs_.data(), static_cast<int>(frames));
}

// A port whose value changed since the last block goes to the effect as
// VST 2.4's normalised value, unless the effect holds that value already:
// the UI writes back what the panel set between steps, and the effect must
// keep it rather than round it to the step.
void Lv2Plugin::ApplyControls() noexcept {
  for (std::size_t i = 0; i < controls_.size(); ++i) {
    if (controls_[i] == nullptr) continue;
    const float value = *controls_[i];
    if (value == seen_[i]) continue;
    seen_[i] = value;
    const int index = static_cast<int>(i);
    const ParameterInfo& info = instance_->parameters()[i];
    if (value == static_cast<float>(info.ToPlain(instance_->parameter(index)))) continue;
    instance_->setParameter(index, info.ToNormalised(value));
  }
}

void Lv2Plugin::beginEdit(int index) {
  if (editorListener_ != nullptr) editorListener_->beginEdit(index);
}

void Lv2Plugin::parameterEdited(int index, float value) {
  if (editorListener_ != nullptr) editorListener_->parameterEdited(index, value);
}

void Lv2Plugin::endEdit(int index) {
  if (editorListener_ != nullptr) editorListener_->endEdit(index);
}

bool Lv2Plugin::resizeEditor(int width, int height) {
  return editorListener_ != nullptr && editorListener_->resizeEditor(width, height);
}

}  // namespace formats::lv2
