// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/lv2/lv2_ui.h"

#include <lv2/atom/atom.h>
#include <lv2/instance-access/instance-access.h>
#include <lv2/urid/urid.h>

#include "formats/lv2/lv2_features.h"
#include "formats/lv2/lv2_plugin.h"
#include "formats/lv2/lv2_ports.h"

namespace formats::lv2 {
namespace {

// port_event's and write_function's format for a control port's float.
constexpr std::uint32_t kFloatProtocol = 0;

}  // namespace

// Needs the host's parent window and write function. It shows the running plug-in's editor when
// instance access is given, and otherwise one on an instance of its own. Options are applied
// before the editor opens so that the panel opens at the host's scale.
std::unique_ptr<Lv2Ui> Lv2Ui::Create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                     const LV2_Feature* const* features, LV2UI_Widget* widget) {
  void* parent = FeatureData(features, LV2_UI__parent);
  if (parent == nullptr || write == nullptr) return nullptr;
  std::unique_ptr<Lv2Ui> ui(new Lv2Ui(write, controller));
  ui->resize_ = static_cast<const LV2UI_Resize*>(FeatureData(features, LV2_UI__resize));
  ui->touch_ = static_cast<const LV2UI_Touch*>(FeatureData(features, LV2_UI__touch));
  ui->plugin_ = static_cast<Lv2Plugin*>(FeatureData(features, LV2_INSTANCE_ACCESS_URI));
  if (ui->plugin_ != nullptr) {
    ui->instance_ = &ui->plugin_->instance();
  } else {
    // The UI is this instance's listener, so edits on the panel reach the host through beginEdit,
    // parameterEdited and endEdit.
    ui->own_ = ZeftInstance::Create(*ui);
    if (ui->own_ == nullptr) return nullptr;
    ui->instance_ = ui->own_.get();
  }
  // Without urid:map both keys stay 0, and TakeOption then refuses every option.
  if (const auto* map = static_cast<LV2_URID_Map*>(FeatureData(features, LV2_URID__map))) {
    ui->scaleKey_ = map->map(map->handle, LV2_UI__scaleFactor);
    ui->floatType_ = map->map(map->handle, LV2_ATOM__Float);
  }
  // Among the host's other options, which are not the UI's.
  ui->SetOptions(static_cast<const LV2_Options_Option*>(FeatureData(features, LV2_OPTIONS__options)));
  if (!ui->instance_->openEditor(parent)) return nullptr;
  // The running plug-in reports its editor's edits to this UI only once the editor is open.
  if (ui->plugin_ != nullptr) ui->plugin_->SetEditorListener(ui.get());
  *widget = ui->instance_->editorWindow();
  int width = 0, height = 0;
  // The panel's first size goes to the host only when ui:resize is offered.
  if (ui->instance_->editorSize(width, height)) ui->resizeEditor(width, height);
  return ui;
}

Lv2Ui::~Lv2Ui() {
  // Detaching first stops the running plug-in from calling a UI that is being destroyed, and then
  // the editor is closed.
  if (plugin_ != nullptr) plugin_->SetEditorListener(nullptr);
  instance_->closeEditor();
}

// The running plug-in takes port values itself; the UI's own instance
// follows them here, so its panel shows the host's settings.
void Lv2Ui::PortEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format,
                      const void* buffer) {
  // With instance access there is no instance of the UI's own, so port events are ignored.
  // Anything other than a single float is ignored too.
  if (own_ == nullptr || format != kFloatProtocol || size != sizeof(float)) return;
  // This is unsigned, so port 2 wraps to a huge index. The port check on the next line catches
  // that case, while port 5 gives index 1.
  const std::uint32_t index = port - kFirstControl;
  if (port < kFirstControl || index >= own_->parameters().size()) return;
  const float value = *static_cast<const float*>(buffer);
  // The host sends the value in plain units, and the instance takes it normalised.
  own_->setParameter(static_cast<int>(index), own_->parameters()[index].ToNormalised(value));
}

void Lv2Ui::beginEdit(int index) {
  // Parameter index i is port kFirstControl + i, so parameter 0 is port 4.
  if (touch_ != nullptr) touch_->touch(touch_->handle, kFirstControl + index, true);
}

// The port takes the value in the effect's units, as the panel left it.
void Lv2Ui::parameterEdited(int index, float value) {
  // An index outside the parameters is dropped before it is used to index the list.
  if (index < 0 || index >= instance_->parameterCount()) return;
  const ParameterInfo& info = instance_->parameters()[static_cast<std::size_t>(index)];
  const float plain = static_cast<float>(info.ToPlain(value));
  write_(controller_, kFirstControl + index, sizeof plain, kFloatProtocol, &plain);
}

void Lv2Ui::endEdit(int index) {
  if (touch_ != nullptr) touch_->touch(touch_->handle, kFirstControl + index, false);
}

std::uint32_t Lv2Ui::SetOptions(const LV2_Options_Option* options) {
  std::uint32_t status = LV2_OPTIONS_SUCCESS;
  // The list ends at a key of 0, and a null list leaves the result at success. Each option's
  // status is ORed in, so any refusal bit stays set.
  for (; options != nullptr && options->key != 0; ++options) status |= TakeOption(*options);
  return status;
}

LV2_Options_Status Lv2Ui::TakeOption(const LV2_Options_Option& option) {
  if (scaleKey_ == 0 || option.key != scaleKey_) return LV2_OPTIONS_ERR_BAD_KEY;
  if (option.context != LV2_OPTIONS_INSTANCE) return LV2_OPTIONS_ERR_BAD_SUBJECT;
  if (option.type != floatType_ || option.size != sizeof(float) || option.value == nullptr) {
    return LV2_OPTIONS_ERR_BAD_VALUE;
  }
  const float scale = *static_cast<const float*>(option.value);
  // A scale that the editor refuses is reported as a bad value.
  return instance_->setEditorScale(scale) ? LV2_OPTIONS_SUCCESS : LV2_OPTIONS_ERR_BAD_VALUE;
}

bool Lv2Ui::resizeEditor(int width, int height) {
  // Without ui:resize this answers false. The host's ui_resize returns 0 when it succeeds.
  return resize_ != nullptr && resize_->ui_resize(resize_->handle, width, height) == 0;
}

}  // namespace formats::lv2
