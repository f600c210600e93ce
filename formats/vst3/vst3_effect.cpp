// SPDX-License-Identifier: GPL-3.0-or-later
// The effect's life and what it tells the host: initialisation, the
// interfaces it answers, and edits made on the panel.
#include "formats/vst3/vst3_effect.h"

#include "formats/vst3/vst3_view.h"
#include "plugin/guarded.h"

namespace formats {

using namespace vst3;

Vst3Effect::~Vst3Effect() { terminate(); }

tresult Vst3Effect::queryInterface(const TUID iid, void** object) {
  if (Alias<IPluginBase, IComponent>(iid, object)) return kResultOk;
  return ComObject::queryInterface(iid, object);
}

tresult Vst3Effect::initialize(FUnknown*) {
  if (instance_ != nullptr) return kResultOk;
  instance_ = ZeftInstance::Create(*this);
  return instance_ != nullptr ? kResultOk : kInternalError;
}

// A host may terminate with the view still attached: the editor goes first,
// so that no descriptor of a closed display stays in the host's run loop.
tresult Vst3Effect::terminate() {
  if (view_ != nullptr) view_->effectTerminating();
  setComponentHandler(nullptr);
  instance_.reset();
  active_ = false;
  return kResultOk;
}

tresult Vst3Effect::setComponentHandler(IComponentHandler* handler) {
  if (handler == handler_) return kResultOk;
  if (handler != nullptr) handler->addRef();
  if (handler_ != nullptr) handler_->release();
  handler_ = handler;
  return kResultOk;
}

IPlugView* Vst3Effect::createView(FIDString name) {
  if (instance_ == nullptr || name == nullptr || std::string_view(name) != kViewTypeEditor ||
      view_ != nullptr) {
    return nullptr;
  }
  view_ = Guarded<Vst3View*>(nullptr, [this] { return new Vst3View(*this); });
  return view_;
}

// One gesture per change the panel made since the last idle; the core
// reports them on the editor's thread, where the handler wants them.
void Vst3Effect::beginEdit(int index) {
  if (handler_ != nullptr) handler_->beginEdit(static_cast<ParamID>(index));
}

void Vst3Effect::parameterEdited(int index, float value) {
  if (handler_ != nullptr) handler_->performEdit(static_cast<ParamID>(index), value);
}

void Vst3Effect::endEdit(int index) {
  if (handler_ != nullptr) handler_->endEdit(static_cast<ParamID>(index));
}

bool Vst3Effect::resizeEditor(int width, int height) {
  return view_ != nullptr && view_->resizeToEditor(width, height);
}

void Vst3Effect::displayChanged() {
  if (handler_ != nullptr) handler_->restartComponent(kParamValuesChanged);
}

}  // namespace formats
