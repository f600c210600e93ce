// SPDX-License-Identifier: GPL-3.0-or-later
// On Linux the host's run loop idles the editor: a plug-in may start no
// thread of its own to read its window's events.
#include "formats/vst3/vst3_effect.h"
#include "formats/vst3/vst3_view.h"

namespace formats {

using namespace vst3;

void Vst3View::startIdling() {
  void* loop = nullptr;
  if (runLoop_ != nullptr || frame_ == nullptr ||
      frame_->queryInterface(IRunLoop::iid.bytes, &loop) != kResultOk || loop == nullptr) {
    return;
  }
  runLoop_ = static_cast<IRunLoop*>(loop);
  runLoop_->registerTimer(this, kIdleMilliseconds);
  const int events = instance() != nullptr ? instance()->editorEventSource() : -1;
  if (events >= 0) runLoop_->registerEventHandler(this, events);
}

void Vst3View::stopIdling() {
  if (runLoop_ == nullptr) return;
  runLoop_->unregisterEventHandler(this);
  runLoop_->unregisterTimer(this);
  runLoop_->release();
  runLoop_ = nullptr;
}

}  // namespace formats
