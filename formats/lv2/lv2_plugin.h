// SPDX-License-Identifier: GPL-3.0-or-later
// The LV2 plug-in: a ZEFT instance behind LV2's ports. Audio ports pass
// straight to the instance; a control port's value applies at the start of
// the block in which it changed, as a VST 2.4 host's setParameter does, so
// a render with the same settings and blocks equals the VST 2.4 one bit for
// bit. Port buffers are read in run() only, as LV2 asks: run() keeps its
// own copy of the values it has applied.
#pragma once

#include <lv2/core/lv2.h>
#include <lv2/urid/urid.h>

#include <array>
#include <memory>
#include <vector>

#include "formats/common/zeft_instance.h"
#include "formats/lv2/lv2_ports.h"

namespace formats::lv2 {

class Lv2Plugin final : public HostListener {
 public:
  // Null when ZEFT cannot be made. Without urid:map there is no state.
  static std::unique_ptr<Lv2Plugin> Create(double sampleRate, const LV2_Feature* const* features);

  void ConnectPort(std::uint32_t port, void* data) noexcept;
  void Activate() { instance_->resume(); }
  void Deactivate() { instance_->suspend(); }
  void Run(std::uint32_t frames) noexcept;

  ZeftInstance& instance() { return *instance_; }
  // The state to save: the instance's, which holds every port value run()
  // has applied. Safe beside run().
  std::vector<std::uint8_t> State() { return instance_->saveState(); }
  // Restores a state; false for bytes that are not ZEFT's, which change
  // nothing. A port that changes after the last block still applies at the
  // next: a host that sets the ports and restores a state saved before any
  // block (Ardour reloading a session it built) plays the ports' values.
  bool Restore(const std::uint8_t* bytes, std::size_t size) {
    return instance_->restoreState(bytes, size);
  }
  // 0 without urid:map.
  LV2_URID chunkKey() const { return chunkKey_; }
  LV2_URID chunkType() const { return chunkType_; }

  // The UI that shows this instance's editor (through instance access)
  // receives what the editor reports; null when none does.
  void SetEditorListener(HostListener* listener) { editorListener_ = listener; }

  void beginEdit(int index) override;
  void parameterEdited(int index, float value) override;
  void endEdit(int index) override;
  bool resizeEditor(int width, int height) override;

 private:
  Lv2Plugin() = default;
  void ApplyControls() noexcept;

  std::unique_ptr<ZeftInstance> instance_;
  LV2_URID chunkKey_ = 0;
  LV2_URID chunkType_ = 0;
  std::array<const float*, kChannels> inputs_{};
  std::array<float*, kChannels> outputs_{};
  std::vector<const float*> controls_;
  // Each control port's value at the last block: run()'s own.
  std::vector<float> seen_;
  HostListener* editorListener_ = nullptr;
};

}  // namespace formats::lv2
