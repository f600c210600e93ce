// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as a VST3 view: the VST 2.4 build's panel, opened as a child
// of the host's window (an X11 window on Linux, an HWND on Windows) and
// idled about sixty times a second, by the host's run loop on Linux (a
// timer, and the editor's display connection, which wakes it as soon as
// the pointer moves) and by a timer of the thread's message loop on
// Windows. It draws at the scale the host gives (setContentScaleFactor),
// the one VST 2.4's 'PreS' request sets, and asks the host's frame to fit
// when that changes while it is shown. The view keeps its effect alive;
// one view at a time.
#pragma once

#include <cstdint>

#include "formats/vst3/com_object.h"
#include "formats/vst3/editor_snapshot_interface.h"
#include "formats/vst3/interface/view.h"

namespace formats {

class Vst3Effect;
class ZeftInstance;

#if defined(_WIN32)
using Vst3ViewBase = vst3::PluginObject<vst3::IPlugView, vst3::IPlugViewContentScaleSupport,
                                        vst3::IEditorSnapshot>;
#else
using Vst3ViewBase =
    vst3::PluginObject<vst3::IPlugView, vst3::IPlugViewContentScaleSupport, vst3::IEditorSnapshot,
                       vst3::ITimerHandler, vst3::IEventHandler>;
#endif

class Vst3View final : public Vst3ViewBase {
 public:
  // How often the host's loop idles the editor: twice the panel's 30
  // redraws a second, so a redraw is never late by more than half a frame.
  static constexpr vst3::uint32 kIdleMilliseconds = 16;

  explicit Vst3View(Vst3Effect& effect);

  vst3::tresult VST3_API isPlatformTypeSupported(vst3::FIDString type) override;
  vst3::tresult VST3_API attached(void* parent, vst3::FIDString type) override;
  vst3::tresult VST3_API removed() override;
  vst3::tresult VST3_API onWheel(float) override { return vst3::kResultFalse; }
  // Keys are the host's: the panel takes none.
  vst3::tresult VST3_API onKeyDown(vst3::char16, vst3::int16, vst3::int16) override {
    return vst3::kResultFalse;
  }
  vst3::tresult VST3_API onKeyUp(vst3::char16, vst3::int16, vst3::int16) override {
    return vst3::kResultFalse;
  }
  vst3::tresult VST3_API getSize(vst3::ViewRect* size) override;
  vst3::tresult VST3_API onSize(vst3::ViewRect* newSize) override;
  vst3::tresult VST3_API onFocus(vst3::TBool) override { return vst3::kResultOk; }
  vst3::tresult VST3_API setFrame(vst3::IPlugFrame* frame) override;
  vst3::tresult VST3_API canResize() override { return vst3::kResultFalse; }
  vst3::tresult VST3_API checkSizeConstraint(vst3::ViewRect* rect) override;

  // Before the view is attached or while it is: true when taken.
  vst3::tresult VST3_API setContentScaleFactor(float factor) override;

#if !defined(_WIN32)
  void VST3_API onTimer() override { idle(); }
  void VST3_API onFDIsSet(int) override { idle(); }
#endif

  // The editor drawn off screen, for zeft-host's snapshots; opens it off
  // screen first when the view is not attached to a window.
  vst3::tresult VST3_API drawSnapshot(EditorSnapshot* snapshot) override;

  // Runs the editor's idle: events, the panel's redraws, edits to report.
  void idle();
  // The editor took a new size while shown: asks the host's frame to fit
  // it. True when the host did.
  bool resizeToEditor(int width, int height);
  // The effect is terminated while the view lives: the editor closes and
  // the host's run loop lets go of it now, before its display connection
  // goes; the view's later calls find no instance and touch nothing.
  void effectTerminating();

 private:
  ~Vst3View() override;

  ZeftInstance* instance() const;
  bool size(int& width, int& height) const;
  // Starts and stops what idles the editor, in the system's own way.
  void startIdling();
  void stopIdling();

  Vst3Effect& effect_;
  vst3::IPlugFrame* frame_ = nullptr;
  bool attached_ = false;
  bool offScreen_ = false;
#if defined(_WIN32)
  std::uintptr_t timer_ = 0;
#else
  vst3::IRunLoop* runLoop_ = nullptr;
#endif
};

}  // namespace formats
