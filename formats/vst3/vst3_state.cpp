// SPDX-License-Identifier: GPL-3.0-or-later
// The state: the VST 2.4 chunk's bytes. Component and controller are one
// object around one instance, so the controller's state is the
// component's, and restoring either restores the instance. Bytes that are
// not ZEFT's are refused and leave the instance as it was.
#include "formats/vst3/state_stream.h"
#include "formats/vst3/vst3_effect.h"
#include "plugin/guarded.h"

namespace formats {

using namespace vst3;

tresult Vst3Effect::getState(IBStream* state) {
  if (instance_ == nullptr) return kNotInitialized;
  return Guarded(kOutOfMemory, [&] {
    return WriteState(state, instance_->saveState()) ? kResultOk : kResultFalse;
  });
}

tresult Vst3Effect::setState(IBStream* state) {
  if (instance_ == nullptr) return kNotInitialized;
  return Guarded(kOutOfMemory, [&] {
    const auto bytes = ReadState(state);
    if (!bytes || bytes->empty()) return kResultFalse;
    return instance_->restoreState(bytes->data(), bytes->size()) ? kResultOk : kResultFalse;
  });
}

tresult Vst3Effect::setComponentState(IBStream* state) { return setState(state); }

}  // namespace formats
