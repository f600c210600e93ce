// SPDX-License-Identifier: GPL-3.0-or-later
#include "panel_plugin.h"

#include <cmath>

#include "gui/editor_scale.h"
#include "gui/toolkit/frame.h"
#include "gui/vest_editor.h"
#include "plugin/cvest.h"
#include "plugin/host_services.h"
#include "plugin/zeft_plugin.h"

// The host must already exist when its callback is handed over, so it is declared before the
// effect; the sample rate travels in the float argument, the block size in the value.
PanelPlugin::PanelPlugin(bool resume, bool openEditor) : effect(CreateZeftPlugin(host.callback())) {
  Dispatch(effOpen);
  Dispatch(effSetSampleRate, 0, 0, nullptr, 44100.0f);
  Dispatch(effSetBlockSize, 0, 512);
  if (resume) Resume();
  if (openEditor) OpenEditor();
}

// The editor closes before the plug-in, while the plug-in it belongs to still exists.
PanelPlugin::~PanelPlugin() {
  Dispatch(effEditClose);
  Dispatch(effClose);
}

VstIntPtr PanelPlugin::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                                float opt) const {
  return effect->dispatcher(effect, opcode, index, value, ptr, opt);
}

VstIntPtr PanelPlugin::AskScale(float scale) const {
  return Dispatch(effVendorSpecific, kScaleRequestIndex, kScaleRequestValue, nullptr, scale);
}

// The effect's object is the CVeST, whose runtime is the leveler the tests read and set.
TQuonEffect& PanelPlugin::Leveler() const {
  return *static_cast<TQuonEffect*>(VeST_GetRuntime(static_cast<CVeST*>(effect->object)));
}

CVeSTEditor& PanelPlugin::Editor() const {
  return *static_cast<CVeSTEditor*>(static_cast<CVeST*>(effect->object)->getEditor());
}

CVeSTView& PanelPlugin::View() const { return *Editor().view; }

const CPixelBuffer& PanelPlugin::Draw() const { return Editor().getFrame()->render(); }

void PanelPlugin::Draws(int count) const {
  for (int i = 0; i < count; ++i) Draw();
}

// Moves and releases carry no buttons; only Press passes any.
void PanelPlugin::Move(double x, double y) const { View().onMouseMoved({x, y}, 0); }

void PanelPlugin::Press(double x, double y, std::int32_t buttons) const {
  View().onMouseDown({x, y}, buttons);
}

void PanelPlugin::Release(double x, double y) const { View().onMouseUp({x, y}, 0); }

void PanelPlugin::DragFrom(double x, double y, double dy, std::int32_t buttons,
                           double stepY) const {
  Move(x, y);
  Draw();
  Press(x, y, buttons);
  Draw();
  // Steps are |dy| over stepY rounded up and spread evenly: dy -40 gives four 10 pixel steps, dy
  // -15 two of 7.5, and dy 0 none, leaving only the press.
  const int steps = static_cast<int>(std::ceil(std::fabs(dy) / stepY));
  for (int i = 1; i <= steps; ++i) {
    Move(x, y + dy * i / steps);
    Draw();
  }
}

void PanelPlugin::SetParameter(VstInt32 index, float value) const {
  effect->setParameter(effect, index, value);
}

float PanelPlugin::GetParameter(VstInt32 index) const {
  return effect->getParameter(effect, index);
}
