// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/vst3/vst3_view.h"

#include <cstring>

#include "formats/vst3/vst3_effect.h"

namespace formats {

using namespace vst3;

namespace {

#if defined(_WIN32)
constexpr const char* kParentType = kPlatformTypeHWND;
#else
constexpr const char* kParentType = kPlatformTypeX11EmbedWindowID;
#endif

}  // namespace

// The reference keeps the effect alive for as long as the view lives. The destructor drops it
// last.
Vst3View::Vst3View(Vst3Effect& effect) : effect_(effect) { effect_.addRef(); }

Vst3View::~Vst3View() {
  // Stopping the idle and closing the editor come before the frame is dropped. An editor that
  // drawSnapshot opened off screen is closed too.
  removed();
  if (offScreen_ && instance() != nullptr) instance()->closeEditor();
  setFrame(nullptr);
  // viewClosed lets createView make a new view. The release comes after it, because the release
  // may delete the effect.
  effect_.viewClosed();
  effect_.release();
}

ZeftInstance* Vst3View::instance() const { return effect_.instance(); }

tresult Vst3View::isPlatformTypeSupported(FIDString type) {
  // Only an exact match of this system's parent type is accepted.
  return type != nullptr && std::strcmp(type, kParentType) == 0 ? kResultTrue : kResultFalse;
}

tresult Vst3View::attached(void* parent, FIDString type) {
  // A second attach, or an attach while an off-screen editor is open, is refused. Idling starts
  // only once openEditor has succeeded.
  if (attached_ || offScreen_ || parent == nullptr || isPlatformTypeSupported(type) != kResultTrue ||
      instance() == nullptr || !instance()->openEditor(parent)) {
    return kResultFalse;
  }
  attached_ = true;
  startIdling();
  return kResultOk;
}

tresult Vst3View::removed() {
  // Only an attached view does any work here. A second call returns kResultFalse and changes
  // nothing.
  if (!attached_) return kResultFalse;
  stopIdling();
  if (instance() != nullptr) instance()->closeEditor();
  attached_ = false;
  return kResultOk;
}

void Vst3View::effectTerminating() {
  removed();
  if (offScreen_ && instance() != nullptr) instance()->closeEditor();
  // The flag is cleared so that the destructor does not close the editor a second time.
  offScreen_ = false;
}

tresult Vst3View::drawSnapshot(EditorSnapshot* snapshot) {
  ZeftInstance* zeft = instance();
  if (snapshot == nullptr || zeft == nullptr) return kInvalidArgument;
  // A null parent opens the editor off screen. It stays open until the destructor or
  // effectTerminating closes it.
  if (!attached_ && !offScreen_) offScreen_ = zeft->openEditor(nullptr);
  if (!attached_ && !offScreen_) return kResultFalse;
  AEffect* effect = zeft->effect();
  const VstIntPtr drawn =
      effect->dispatcher(effect, effVendorSpecific, kEditorSnapshotTag, 0, snapshot, 0.0f);
  return drawn == 1 ? kResultOk : kResultFalse;
}

void Vst3View::idle() {
  // The check on attached_ means an off-screen editor is never idled.
  if (attached_ && instance() != nullptr) instance()->idleEditor();
}

tresult Vst3View::setContentScaleFactor(float factor) {
  // There is no check on attached_, so a scale can be set before the view is attached.
  return instance() != nullptr && instance()->setEditorScale(factor) ? kResultTrue : kResultFalse;
}

// The host answers by resizing its window and calling onSize, which finds
// the editor at that size already.
bool Vst3View::resizeToEditor(int width, int height) {
  if (!attached_ || frame_ == nullptr) return false;
  ViewRect rect{0, 0, width, height};
  return frame_->resizeView(this, &rect) == kResultOk;
}

bool Vst3View::size(int& width, int& height) const {
  return instance() != nullptr && instance()->editorSize(width, height);
}

tresult Vst3View::getSize(ViewRect* rect) {
  int width = 0, height = 0;
  if (rect == nullptr || !size(width, height)) return kInvalidArgument;
  *rect = {0, 0, width, height};
  return kResultOk;
}

// The panel has one size; a host that offers it another is told no.
tresult Vst3View::onSize(ViewRect* rect) {
  int width = 0, height = 0;
  if (rect == nullptr || !size(width, height)) return kInvalidArgument;
  // A rect of {10, 20, 410, 320} is 400 by 300, and that is the only size accepted when the editor
  // reports 400 by 300.
  const bool same = rect->right - rect->left == width && rect->bottom - rect->top == height;
  return same ? kResultOk : kResultFalse;
}

tresult Vst3View::checkSizeConstraint(ViewRect* rect) {
  int width = 0, height = 0;
  if (rect == nullptr || !size(width, height)) return kInvalidArgument;
  // The host's origin is kept, and the size is forced to the editor's.
  rect->right = rect->left + width;
  rect->bottom = rect->top + height;
  return kResultOk;
}

// Hosts set the frame before attaching the view, but some do it after: the
// idling then starts with the frame.
tresult Vst3View::setFrame(IPlugFrame* frame) {
  if (frame == frame_) return kResultOk;
  // Idling is stopped before the swap and started again after it, so it runs with the new frame.
  if (attached_) stopIdling();
  if (frame != nullptr) frame->addRef();
  if (frame_ != nullptr) frame_->release();
  frame_ = frame;
  if (attached_) startIdling();
  return kResultOk;
}

}  // namespace formats
