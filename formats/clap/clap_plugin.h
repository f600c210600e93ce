// SPDX-License-Identifier: GPL-3.0-or-later
// ZEFT as a CLAP plug-in: the object a host holds, around one ZEFT
// instance (formats/common/zeft_instance.h). The extensions live one a file
// (clap_extensions.h) and reach the instance through Of().
//
// Threads, as CLAP assigns them: init, destroy, activate, deactivate and
// the extensions on the host's main thread; start_processing,
// stop_processing, reset and process on its audio thread while active.
// Parameter values from events go through ZeftInstance::setParameter at
// their frames, which is safe on any thread. The panel's gestures come on
// the editor's thread, the host's main thread (clap_editor.h), and reach
// the host through a queue (clap_gestures.h) drained in process() and
// flush().
#pragma once

#include <memory>

#include "formats/clap/clap_editor.h"
#include "formats/clap/clap_gestures.h"
#include "formats/clap/interface/ext/params.h"
#include "formats/clap/interface/plugin.h"
#include "formats/common/host_listener.h"
#include "formats/common/zeft_instance.h"

namespace formats {

class ClapPlugin final : private HostListener {
 public:
  // A new plug-in object for the host, before its init(); null when it
  // cannot be made. It deletes itself in destroy().
  static const clap::Plugin* Create(const clap::Host* host) noexcept;
  // The object behind the host's pointer; null for a null pointer.
  static ClapPlugin* Of(const clap::Plugin* plugin);

  // The instance; null before init() succeeded.
  ZeftInstance* instance() const { return instance_.get(); }
  // The editor, on the main thread.
  ClapEditor& editor() { return editor_; }
  // The panel's gestures not yet told, for process() and flush().
  void tellGestures(const clap::OutputEvents* out) noexcept { gestures_.Drain(out); }

 private:
  explicit ClapPlugin(const clap::Host* host);

  // HostListener, on the editor's thread: queued, and the host asked to
  // flush, since no block may come while the transport stands.
  void beginEdit(int index) override;
  void parameterEdited(int index, float value) override;
  void endEdit(int index) override;
  // The open editor's new size, from a scale given while it is shown.
  bool resizeEditor(int width, int height) override;
  void tell(const GestureQueue::Edit& edit);

  bool init();
  bool activate(double sampleRate, std::uint32_t maxFrames);
  void deactivate();
  void reset();
  clap::ProcessStatus process(const clap::Process& block);
  template <typename Sample>
  void processPart(Sample* const* inputs, Sample* const* outputs, std::uint32_t from,
                   std::uint32_t count);

  // The plug-in's entries, as the host calls them.
  static bool Init(const clap::Plugin* plugin) noexcept;
  static void Destroy(const clap::Plugin* plugin) noexcept;
  static bool Activate(const clap::Plugin* plugin, double sampleRate, std::uint32_t minFrames,
                       std::uint32_t maxFrames) noexcept;
  static void Deactivate(const clap::Plugin* plugin) noexcept;
  static bool StartProcessing(const clap::Plugin* plugin) noexcept;
  static void StopProcessing(const clap::Plugin* plugin) noexcept;
  static void Reset(const clap::Plugin* plugin) noexcept;
  static clap::ProcessStatus Process(const clap::Plugin* plugin,
                                     const clap::Process* block) noexcept;
  static const void* GetExtension(const clap::Plugin* plugin, const char* id) noexcept;
  static void OnMainThread(const clap::Plugin* plugin) noexcept;

  clap::Plugin plugin_;
  const clap::Host* host_;
  const clap::HostParams* hostParams_ = nullptr;  // set in init(), if the host has it
  GestureQueue gestures_;
  std::unique_ptr<ZeftInstance> instance_;
  // After the instance, so it closes the editor before the instance goes.
  ClapEditor editor_;
  // Between activate() and deactivate(); both on the main thread, while no
  // block runs.
  bool active_ = false;
};

}  // namespace formats
