// SPDX-License-Identifier: GPL-3.0-or-later
// The LV2 UI: ZEFT's panel in the host's X11 window (ui:parent), idled by
// the host (ui:idleInterface), sized through ui:resize. A change made on
// the panel is written to the host's control port, framed by ui:touch where
// the host offers it. The panel is drawn at the host's ui:scaleFactor, an
// option given at instantiation or set later through the options
// interface, as VST 2.4's 'PreS' request sets it.
//
// With instance access the panel is the running plug-in's own editor, so
// its meter shows the effect's gain reduction. A host without it gets a
// panel on an instance of the UI's own that follows the control ports: the
// knobs work, and the meter rests, since no audio passes there.
#pragma once

#include <lv2/options/options.h>
#include <lv2/ui/ui.h>

#include <memory>

#include "formats/common/zeft_instance.h"

namespace formats::lv2 {

class Lv2Plugin;

class Lv2Ui final : public HostListener {
 public:
  // Null without a parent window, or when the panel cannot be made.
  static std::unique_ptr<Lv2Ui> Create(LV2UI_Write_Function write, LV2UI_Controller controller,
                                       const LV2_Feature* const* features, LV2UI_Widget* widget);
  ~Lv2Ui() override;

  void PortEvent(std::uint32_t port, std::uint32_t size, std::uint32_t format, const void* buffer);
  void Idle() { instance_->idleEditor(); }
  // The options interface's set: ui:scaleFactor is the one taken.
  std::uint32_t SetOptions(const LV2_Options_Option* options);

  void beginEdit(int index) override;
  void parameterEdited(int index, float value) override;
  void endEdit(int index) override;
  bool resizeEditor(int width, int height) override;

 private:
  Lv2Ui(LV2UI_Write_Function write, LV2UI_Controller controller)
      : write_(write), controller_(controller) {}

  LV2_Options_Status TakeOption(const LV2_Options_Option& option);

  LV2UI_Write_Function write_;
  LV2UI_Controller controller_;
  const LV2UI_Resize* resize_ = nullptr;
  const LV2UI_Touch* touch_ = nullptr;
  // ui:scaleFactor and atom:Float as the host maps them; 0 without urid:map.
  LV2_URID scaleKey_ = 0;
  LV2_URID floatType_ = 0;
  Lv2Plugin* plugin_ = nullptr;          // the running plug-in, with instance access
  std::unique_ptr<ZeftInstance> own_;    // the UI's own instance, without it
  ZeftInstance* instance_ = nullptr;     // whichever of the two shows the panel
};

}  // namespace formats::lv2
