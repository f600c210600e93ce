// SPDX-License-Identifier: GPL-3.0-or-later
// The plug-in's life: made, initialised, activated at a rate and a largest
// block, reset, deactivated and destroyed; and the extensions it offers.
#include "formats/clap/clap_plugin.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <new>

#include "formats/clap/clap_descriptor.h"
#include "formats/clap/clap_extensions.h"
#include "plugin/guarded.h"

namespace formats {

// pluginData is this object, which is how Of() finds it again from the host's pointer. The entries
// are the static functions below.
ClapPlugin::ClapPlugin(const clap::Host* host)
    : plugin_{&ClapDescriptor(), this,           &Init,        &Destroy,
              &Activate,         &Deactivate,    &StartProcessing, &StopProcessing,
              &Reset,            &Process,       &GetExtension, &OnMainThread},
      host_(host),
      editor_(host) {}

// The host gets the address of the plugin_ member, not the object. Destroy finds the object again
// through pluginData and deletes it.
const clap::Plugin* ClapPlugin::Create(const clap::Host* host) noexcept {
  auto* made = new (std::nothrow) ClapPlugin(host);
  return made == nullptr ? nullptr : &made->plugin_;
}

// Valid only for pointers that Create() handed out, since pluginData is cast without a check.
ClapPlugin* ClapPlugin::Of(const clap::Plugin* plugin) {
  return plugin == nullptr ? nullptr : static_cast<ClapPlugin*>(plugin->pluginData);
}

// The host's params extension is looked up so that tell() can ask for a flush. Without it,
// gestures wait for the next process().
bool ClapPlugin::init() {
  if (host_->getExtension != nullptr) {
    hostParams_ =
        static_cast<const clap::HostParams*>(host_->getExtension(host_, clap::kExtParams));
  }
  // The instance is made once, so a second init keeps it. The editor gets it only after it exists.
  if (instance_ == nullptr) instance_ = ZeftInstance::Create(*this);
  if (instance_ == nullptr) return false;
  editor_.init(*instance_);
  return true;
}

// The flush is requested even when Push lost the edit to a full ring.
void ClapPlugin::tell(const GestureQueue::Edit& edit) {
  gestures_.Push(edit);
  if (hostParams_ != nullptr && hostParams_->requestFlush != nullptr) {
    hostParams_->requestFlush(host_);
  }
}

void ClapPlugin::beginEdit(int index) {
  tell({GestureQueue::Kind::kBegin, static_cast<clap::Id>(index), 0.0});
}

// In the effect's units, as the host's events are.
void ClapPlugin::parameterEdited(int index, float value) {
  // The editor gives a normalised value, and the queue holds plain units. For example, a knob from
  // 0 to 10 at 0.8 goes out as 8.
  const ParameterInfo& info = instance_->parameters()[static_cast<std::size_t>(index)];
  tell({GestureQueue::Kind::kValue, static_cast<clap::Id>(index), info.ToPlain(value)});
}

void ClapPlugin::endEdit(int index) {
  tell({GestureQueue::Kind::kEnd, static_cast<clap::Id>(index), 0.0});
}

bool ClapPlugin::resizeEditor(int width, int height) {
  return editor_.requestResize(width, height);
}

// The largest block is the VST 2.4 block size; ZEFT's history starts
// afresh with each activation, as the other formats' activations do.
bool ClapPlugin::activate(double sampleRate, std::uint32_t maxFrames) {
  // A rate that is not above zero is refused, and so is NaN, since !(NaN > 0) is true. An object
  // already active is refused too. A block size above INT_MAX is held at INT_MAX for the
  // instance's int.
  if (instance_ == nullptr || active_ || !(sampleRate > 0) || maxFrames == 0) return false;
  instance_->setSampleRate(sampleRate);
  instance_->setBlockSize(static_cast<int>(std::min<std::uint32_t>(maxFrames, INT_MAX)));
  instance_->resume();
  active_ = true;
  return true;
}

void ClapPlugin::deactivate() {
  if (!active_) return;
  instance_->suspend();
  active_ = false;
}

// A reset forgets the signal's history, as a new activation does; the
// controls stay as set.
void ClapPlugin::reset() {
  // Suspend then resume clears the signal's history. Nothing happens while inactive.
  if (!active_) return;
  instance_->suspend();
  instance_->resume();
}

bool ClapPlugin::Init(const clap::Plugin* plugin) noexcept {
  ClapPlugin* self = Of(plugin);
  // A throwing init() is answered as false.
  return self != nullptr && Guarded(false, [&] { return self->init(); });
}

// The instance suspends and closes itself.
void ClapPlugin::Destroy(const clap::Plugin* plugin) noexcept { delete Of(plugin); }

// The smallest block size is not used: ZEFT takes any block up to maxFrames.
bool ClapPlugin::Activate(const clap::Plugin* plugin, double sampleRate, std::uint32_t,
                          std::uint32_t maxFrames) noexcept {
  ClapPlugin* self = Of(plugin);
  return self != nullptr && Guarded(false, [&] { return self->activate(sampleRate, maxFrames); });
}

void ClapPlugin::Deactivate(const clap::Plugin* plugin) noexcept {
  if (ClapPlugin* self = Of(plugin)) Guarded([&] { self->deactivate(); });
}

// Processing needs nothing beyond activation.
bool ClapPlugin::StartProcessing(const clap::Plugin* plugin) noexcept {
  // Refused unless activate() succeeded.
  const ClapPlugin* self = Of(plugin);
  return self != nullptr && self->active_;
}

void ClapPlugin::StopProcessing(const clap::Plugin*) noexcept {}

void ClapPlugin::Reset(const clap::Plugin* plugin) noexcept {
  if (ClapPlugin* self = Of(plugin)) Guarded([&] { self->reset(); });
}

clap::ProcessStatus ClapPlugin::Process(const clap::Plugin* plugin,
                                        const clap::Process* block) noexcept {
  ClapPlugin* self = Of(plugin);
  // A null block or a throwing process() is reported as an error.
  if (self == nullptr || block == nullptr) return clap::kProcessError;
  return Guarded(clap::kProcessError, [&] { return self->process(*block); });
}

// An unknown id, or a null one, gets null. The fd and timer extensions are offered only outside
// Windows.
const void* ClapPlugin::GetExtension(const clap::Plugin*, const char* id) noexcept {
  if (id == nullptr) return nullptr;
  if (std::strcmp(id, clap::kExtAudioPorts) == 0) return &ClapAudioPorts();
  if (std::strcmp(id, clap::kExtParams) == 0) return &ClapParams();
  if (std::strcmp(id, clap::kExtState) == 0) return &ClapState();
  if (std::strcmp(id, clap::kExtLatency) == 0) return &ClapLatency();
  if (std::strcmp(id, clap::kExtGui) == 0) return &ClapGui();
#if !defined(_WIN32)
  if (std::strcmp(id, clap::kExtPosixFdSupport) == 0) return &ClapPosixFdSupport();
  if (std::strcmp(id, clap::kExtTimerSupport) == 0) return &ClapTimerSupport();
#endif
  return nullptr;
}

// ZEFT asks for no main-thread callback.
void ClapPlugin::OnMainThread(const clap::Plugin*) noexcept {}

}  // namespace formats
