// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/common/zeft_instance.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <limits>

#include "formats/common/value_display.h"
#include "gui/editor_scale.h"
#include "gui/toolkit/aeffguieditor.h"
#include "gui/toolkit/frame.h"
#include "plugin/cvest.h"
#include "plugin/guarded.h"
#include "plugin/zeft_plugin.h"
#include "runtime/quon.h"
#include "runtime/user_text.h"

namespace formats {
namespace {

CVeST& PluginOf(const AEffect* effect) {
  return *static_cast<CVeST*>(static_cast<AudioEffect*>(effect->object));
}

// Ranges, steps, defaults and option names: VST 2.4 carries none of them,
// so they come from the slider declarations, which never change once the
// effect's constructor has run. Names and labels are the host's texts.
ParameterInfo Declaration(const AEffect* effect, int index) {
  const TSliderRecord& record = PluginOf(effect).runtime->Sliders[static_cast<std::size_t>(index)];
  ParameterInfo info;
  info.minimum = record.Minimum;
  info.maximum = record.Maximum;
  info.step = record.Step;
  info.defaultValue = record.Default;
  info.items = record.Items;
  return info;
}

// The option a text names, exactly or regardless of case.
std::optional<std::size_t> OptionNamed(const ParameterInfo& info, std::string_view text) {
  return FindNamed(
      info.items.size(), [&](std::size_t k) -> const std::string& { return info.items[k]; }, text);
}

}  // namespace

std::unique_ptr<ZeftInstance> ZeftInstance::Create(HostListener& listener) noexcept {
  AEffect* effect = CreateZeftPlugin(&HostCallback);
  if (effect == nullptr) return nullptr;
  try {
    return std::unique_ptr<ZeftInstance>(new ZeftInstance(effect, listener));
  } catch (...) {
    effect->user = nullptr;
    effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
    return nullptr;
  }
}

ZeftInstance::ZeftInstance(AEffect* effect, HostListener& listener)
    : effect_(effect), listener_(listener) {
  effect_->user = this;
  Dispatch(effOpen);
  const int count = effect_->numParams;
  held_ = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) {
    ParameterInfo info = Declaration(effect_, i);
    info.name = Text(effGetParamName, i);
    info.label = Text(effGetParamLabel, i);
    info.defaultNormalised = parameter(i);
    parameters_.push_back(std::move(info));
  }
  // The first state restore in an instance's life runs the initialisation
  // section, which clears the filters and rebuilds the tables the audio
  // thread reads. Hosts of these formats restore while audio runs (Ardour
  // does when it loads a session): the instance restores its own state
  // once now, before any audio, so that no later restore does that.
  const std::vector<std::uint8_t> own = saveState();
  restoreState(own.data(), own.size());
  valueDisplay_ = std::make_unique<ValueDisplay>(&HostCallback);
  PluginOf(effect_).panelEdits = this;
}

ZeftInstance::~ZeftInstance() {
  closeEditor();
  if (running_) suspend();
  Dispatch(effClose);  // the plug-in object deletes itself
}

VstIntPtr ZeftInstance::HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index,
                                     VstIntPtr value, void* ptr, float opt) {
  // ZEFT asks for the version before its descriptor exists; the second
  // instance of ValueDisplay has no listener and gets nothing else.
  if (opcode == audioMasterVersion) return kVstVersion;
  auto* instance = effect == nullptr ? nullptr : static_cast<ZeftInstance*>(effect->user);
  return instance == nullptr ? 0 : instance->Answer(opcode, index, value, ptr, opt);
}

VstIntPtr ZeftInstance::Answer(VstInt32 opcode, VstInt32 index, VstIntPtr value, void*,
                               float opt) {
  switch (opcode) {
    case audioMasterAutomate:
      listener_.parameterEdited(index, opt);
      return 1;
    case audioMasterBeginEdit:
      listener_.beginEdit(index);
      return 1;
    case audioMasterEndEdit:
      listener_.endEdit(index);
      return 1;
    case audioMasterSizeWindow:
      return listener_.resizeEditor(index, static_cast<int>(value)) ? 1 : 0;
    case audioMasterGetTime:
      return reinterpret_cast<VstIntPtr>(listener_.timeInfo());
    case audioMasterGetSampleRate:
      return static_cast<VstIntPtr>(sampleRate_);
    case audioMasterGetBlockSize:
      return blockSize_;
    case audioMasterUpdateDisplay:
      listener_.displayChanged();
      return 1;
    default:
      return 0;
  }
}

VstIntPtr ZeftInstance::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                 float opt) const {
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string ZeftInstance::Text(VstInt32 opcode, VstInt32 index) const {
  char text[kTextBufferSize] = {};
  Dispatch(opcode, index, 0, text);
  return text;
}

std::int32_t ZeftInstance::vendorVersion() const {
  return static_cast<std::int32_t>(Dispatch(effGetVendorVersion));
}
std::string ZeftInstance::effectName() const { return Text(effGetEffectName); }
std::string ZeftInstance::vendorName() const { return Text(effGetVendorString); }
std::string ZeftInstance::productName() const { return Text(effGetProductString); }

float ZeftInstance::parameter(int index) const { return effect_->getParameter(effect_, index); }

void ZeftInstance::setParameter(int index, float value) noexcept {
  if (index < 0 || index >= parameterCount()) return;
  if (held_[static_cast<std::size_t>(index)].load(std::memory_order_acquire)) return;
  if (parameter(index) != value) effect_->setParameter(effect_, index, value);
}

std::string ZeftInstance::parameterDisplay(int index) const {
  return Text(effGetParamDisplay, index);
}

std::string ZeftInstance::displayForValue(int index, float value) const {
  if (index < 0 || index >= parameterCount()) return {};
  return valueDisplay_->TextFor(index, value);
}

std::optional<float> ZeftInstance::valueForDisplay(int index, std::string_view text) const {
  if (index < 0 || index >= parameterCount()) return std::nullopt;
  const ParameterInfo& info = parameters_[static_cast<std::size_t>(index)];
  text = Trimmed(text);
  if (const auto option = OptionNamed(info, text); option && info.items.size() > 1) {
    const double spacing = (info.maximum - info.minimum) / static_cast<double>(info.items.size() - 1);
    return info.ToNormalised(info.minimum + static_cast<double>(*option) * spacing);
  }
  double number = 0.0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
  if (error != std::errc() || end == text.data()) return std::nullopt;
  return info.ToNormalised(std::clamp(number, info.minimum, info.maximum));
}

void ZeftInstance::setSampleRate(double rate) {
  if (running_) suspend();
  sampleRate_ = rate;
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(rate));
}

void ZeftInstance::setBlockSize(int frames) {
  if (running_) suspend();
  blockSize_ = frames;
  Dispatch(effSetBlockSize, 0, frames);
}

// Hosts of these formats start a plug-in afresh with each activation (LV2
// asks it; VST3 hosts stop and start one to reset it): the history of the
// signal goes, the settings stay.
void ZeftInstance::resume() {
  Guarded([this] { PluginOf(effect_).runtime->DoForgetHistory(); });
  Dispatch(effMainsChanged, 0, 1);
  running_ = true;
}

void ZeftInstance::suspend() {
  Dispatch(effMainsChanged, 0, 0);
  running_ = false;
}

void ZeftInstance::process(const float* const* inputs, float* const* outputs, int frames) noexcept {
  effect_->processReplacing(effect_, const_cast<float**>(inputs), const_cast<float**>(outputs),
                            frames);
}

void ZeftInstance::process(const double* const* inputs, double* const* outputs,
                           int frames) noexcept {
  effect_->processDoubleReplacing(effect_, const_cast<double**>(inputs),
                                  const_cast<double**>(outputs), frames);
}

std::vector<std::uint8_t> ZeftInstance::saveState() {
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effGetChunk, 0, 0, &data);
  if (size <= 0 || data == nullptr) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return {bytes, bytes + size};
}

bool ZeftInstance::restoreState(const std::uint8_t* bytes, std::size_t size) {
  if (bytes == nullptr || size == 0 || size > std::numeric_limits<VstInt32>::max()) return false;
  // The plug-in reads from a buffer it may not own for long; a copy is
  // always safe.
  std::vector<std::uint8_t> copy(bytes, bytes + size);
  return Dispatch(effSetChunk, 0, static_cast<VstIntPtr>(size), copy.data()) != 0;
}

std::vector<std::uint8_t> ZeftInstance::StateWith(const std::vector<std::uint8_t>& state,
                                                  const std::vector<std::pair<int, float>>& values) {
  HostListener silent;
  const std::unique_ptr<ZeftInstance> scratch = Create(silent);
  if (scratch == nullptr) return state;
  scratch->restoreState(state.data(), state.size());
  for (const auto& [index, value] : values) scratch->setParameter(index, value);
  return scratch->saveState();
}

bool ZeftInstance::editorSize(int& width, int& height) const {
  ERect* rect = nullptr;
  Dispatch(effEditGetRect, 0, 0, &rect);
  if (rect == nullptr) return false;
  width = rect->right - rect->left;
  height = rect->bottom - rect->top;
  return true;
}

bool ZeftInstance::setEditorScale(double scale) {
  return Dispatch(effVendorSpecific, kScaleRequestIndex, kScaleRequestValue, nullptr,
                  static_cast<float>(scale)) != 0;
}

bool ZeftInstance::openEditor(void* parentWindow) {
  editorOpen_ = Dispatch(effEditOpen, 0, 0, parentWindow) != 0;
  return editorOpen_;
}

void ZeftInstance::idleEditor() {
  if (editorOpen_) Dispatch(effEditIdle);
}

const CFrame* ZeftInstance::OpenFrame() const {
  const auto* editor = static_cast<const AEffGUIEditor*>(PluginOf(effect_).getEditor());
  return editorOpen_ && editor != nullptr ? editor->getFrame() : nullptr;
}

void* ZeftInstance::editorWindow() const {
  const CFrame* frame = OpenFrame();
  return frame == nullptr ? nullptr : frame->getSystemWindow();
}

int ZeftInstance::editorEventSource() const {
  const CFrame* frame = OpenFrame();
  return frame == nullptr ? -1 : frame->getEventSource();
}

// A gesture the hand had not finished ends with the editor, so the host
// does not wait for a release that will never come.
void ZeftInstance::closeEditor() {
  if (!editorOpen_) return;
  Dispatch(effEditClose);
  editorOpen_ = false;
  for (int i = 0; i < parameterCount(); ++i) {
    if (held_[static_cast<std::size_t>(i)].load(std::memory_order_relaxed)) PanelEditEnded(i);
  }
}

void ZeftInstance::PanelEditBegan(int parameter) {
  held_[static_cast<std::size_t>(parameter)].store(true, std::memory_order_release);
  listener_.beginEdit(parameter);
}

void ZeftInstance::PanelEdited(int parameter, double value) {
  listener_.parameterEdited(parameter, static_cast<float>(value));
}

void ZeftInstance::PanelEditEnded(int parameter) {
  held_[static_cast<std::size_t>(parameter)].store(false, std::memory_order_release);
  listener_.endEdit(parameter);
}

}  // namespace formats
