// SPDX-License-Identifier: GPL-3.0-or-later
// ZEFT as a VST3 effect: one object that is the component, its audio
// processor and its edit controller at once, around one ZEFT instance. A
// single object shares the instance without messages between a processor
// and a controller, and hosts find the controller by asking the component
// for it. The processor applies each of the host's automation points at its
// own frame, so the sound is the VST 2.4 build's given the same values at
// the same frames; the controller's setters store values the next block
// applies (one path for every change, formats/common/zeft_instance.h), and
// the user's gestures on the panel go to the host's component handler.
#pragma once

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "formats/common/host_listener.h"
#include "formats/common/zeft_instance.h"
#include "formats/vst3/com_object.h"
#include "formats/vst3/interface/controller.h"

namespace formats {

class Vst3View;

class Vst3Effect final
    : public vst3::PluginObject<vst3::IComponent, vst3::IAudioProcessor, vst3::IEditController,
                                vst3::IProcessContextRequirements>,
      private HostListener {
 public:
  Vst3Effect() = default;

  vst3::tresult VST3_API queryInterface(const vst3::TUID iid, void** object) override;

  // IPluginBase, reached through the component and the controller alike:
  // hosts may initialise and terminate both, so a second call does nothing.
  vst3::tresult VST3_API initialize(vst3::FUnknown* context) override;
  vst3::tresult VST3_API terminate() override;

  // IComponent
  vst3::tresult VST3_API getControllerClassId(vst3::TUID classId) override;
  vst3::tresult VST3_API setIoMode(vst3::IoMode mode) override;
  vst3::int32 VST3_API getBusCount(vst3::MediaType type, vst3::BusDirection dir) override;
  vst3::tresult VST3_API getBusInfo(vst3::MediaType type, vst3::BusDirection dir,
                                    vst3::int32 index, vst3::BusInfo& bus) override;
  vst3::tresult VST3_API getRoutingInfo(vst3::RoutingInfo& inInfo,
                                        vst3::RoutingInfo& outInfo) override;
  vst3::tresult VST3_API activateBus(vst3::MediaType type, vst3::BusDirection dir,
                                     vst3::int32 index, vst3::TBool state) override;
  vst3::tresult VST3_API setActive(vst3::TBool state) override;
  vst3::tresult VST3_API setState(vst3::IBStream* state) override;
  vst3::tresult VST3_API getState(vst3::IBStream* state) override;

  // IAudioProcessor
  vst3::tresult VST3_API setBusArrangements(vst3::SpeakerArrangement* inputs, vst3::int32 numIns,
                                            vst3::SpeakerArrangement* outputs,
                                            vst3::int32 numOuts) override;
  vst3::tresult VST3_API getBusArrangement(vst3::BusDirection dir, vst3::int32 index,
                                           vst3::SpeakerArrangement& arrangement) override;
  vst3::tresult VST3_API canProcessSampleSize(vst3::int32 symbolicSampleSize) override;
  vst3::uint32 VST3_API getLatencySamples() override;
  vst3::tresult VST3_API setupProcessing(vst3::ProcessSetup& setup) override;
  vst3::tresult VST3_API setProcessing(vst3::TBool state) override;
  vst3::tresult VST3_API process(vst3::ProcessData& data) override;
  vst3::uint32 VST3_API getTailSamples() override;

  // IProcessContextRequirements: the tempo, time signature and transport
  // the effect reads each block.
  vst3::uint32 VST3_API getProcessContextRequirements() override;

  // IEditController
  vst3::tresult VST3_API setComponentState(vst3::IBStream* state) override;
  vst3::tresult VST3_API getParameterInfo(vst3::int32 paramIndex,
                                          vst3::ParameterInfo& info) override;
  vst3::int32 VST3_API getParameterCount() override;
  vst3::tresult VST3_API getParamStringByValue(vst3::ParamID id, vst3::ParamValue valueNormalized,
                                               vst3::String128 string) override;
  vst3::tresult VST3_API getParamValueByString(vst3::ParamID id, vst3::char16* string,
                                               vst3::ParamValue& valueNormalized) override;
  vst3::ParamValue VST3_API normalizedParamToPlain(vst3::ParamID id,
                                                   vst3::ParamValue valueNormalized) override;
  vst3::ParamValue VST3_API plainParamToNormalized(vst3::ParamID id,
                                                   vst3::ParamValue plainValue) override;
  vst3::ParamValue VST3_API getParamNormalized(vst3::ParamID id) override;
  vst3::tresult VST3_API setParamNormalized(vst3::ParamID id, vst3::ParamValue value) override;
  vst3::tresult VST3_API setComponentHandler(vst3::IComponentHandler* handler) override;
  vst3::IPlugView* VST3_API createView(vst3::FIDString name) override;

  // The instance, for the view; null before initialize and after terminate.
  ZeftInstance* instance() const { return instance_.get(); }
  // The view tells when it goes, so a new one may be made.
  void viewClosed() { view_ = nullptr; }

 private:
  ~Vst3Effect() override;

  // HostListener: edits on the panel, the editor's size and the block's
  // transport.
  void beginEdit(int index) override;
  void parameterEdited(int index, float value) override;
  void endEdit(int index) override;
  bool resizeEditor(int width, int height) override;
  const VstTimeInfo* timeInfo() override;
  void displayChanged() override;

  bool knownParameter(vst3::ParamID id) const;
  template <typename Sample>
  void processPart(Sample* const* inputs, Sample* const* outputs, vst3::int32 from,
                   vst3::int32 count);
  void readTransport(const vst3::ProcessContext* context);

  template <typename Sample>
  const std::vector<Sample>& Silence() const {
    if constexpr (sizeof(Sample) == sizeof(float)) {
      return silence32_;
    } else {
      return silence64_;
    }
  }

  // A block's length of silence at each precision, for an input bus the
  // host switched off; made when processing is set up.
  static constexpr std::size_t kDefaultBlock = 1024;
  std::vector<float> silence32_ = std::vector<float>(kDefaultBlock);
  std::vector<double> silence64_ = std::vector<double>(kDefaultBlock);

  std::unique_ptr<ZeftInstance> instance_;
  vst3::IComponentHandler* handler_ = nullptr;
  std::atomic<bool> active_{false};
  // The buses as the host switched them (activateBus) on its main thread;
  // process reads them.
  std::atomic<bool> inputOn_{true};
  std::atomic<bool> outputOn_{true};
  Vst3View* view_ = nullptr;  // the one view, while it lives
  // The block's transport, from the host's ProcessContext, and the thread
  // processing that block while it does.
  VstTimeInfo transport_{};
  std::atomic<std::thread::id> blockThread_{};
};

}  // namespace formats
