// SPDX-License-Identifier: GPL-3.0-or-later
// A plug-in around a small effect whose drawing section runs whatever the
// test gives it, driven through the bridge table as a host drives it.
#pragma once

#include <functional>

#include "gui/toolkit/frame.h"
#include "gui/vest_editor.h"
#include "plugin/bridge.h"
#include "plugin/cvest.h"
#include "runtime/quon.h"
#include "support/fake_host.h"

class DrawingEffect : public TQuon {
 public:
  std::function<void(DrawingEffect&)> draw;
  std::function<bool(double x, double y)> wheelTarget;  // none: the wheel is not used
  int draws = 0;
  int idles = 0;
  int editorCloses = 0;

  void DoGfx() override {
    ++draws;
    if (draw) draw(*this);
  }
  void DoIdle() override {
    ++idles;
    TQuon::DoIdle();
  }
  bool DoWheelTarget(double x, double y) override { return wheelTarget && wheelTarget(x, y); }
  void DoEditorClose() override { ++editorCloses; }
};

class DrawingPlugin {
 public:
  DrawingPlugin() : effect(new DrawingEffect) {
    plugin = CVeST::Create(effect, MakeVeSTCallbacks(), host.callback(), 1, 0);
    effect->SetHost(plugin);
  }
  ~DrawingPlugin() { delete plugin; }
  DrawingPlugin(const DrawingPlugin&) = delete;
  DrawingPlugin& operator=(const DrawingPlugin&) = delete;

  VstIntPtr dispatch(VstInt32 opcode, void* ptr = nullptr) {
    return plugin->dispatcher(opcode, 0, 0, ptr, 0.0f);
  }
  CVeSTEditor& editor() const { return *static_cast<CVeSTEditor*>(plugin->getEditor()); }
  // Opens the editor off screen and draws it once.
  const CPixelBuffer& render() {
    if (editor().getFrame() == nullptr) editor().open(nullptr);
    return editor().getFrame()->render();
  }

  FakeHost host;
  DrawingEffect* effect;
  CVeST* plugin = nullptr;
};
