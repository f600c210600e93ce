// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/vst3/vst2_shim.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "formats/vst3/editor_snapshot_interface.h"
#include "host/vst3/editor_frame.h"
#include "host/vst3/memory_stream.h"
#include "host/vst3/parameter_changes.h"
#include "formats/vst3/interface/controller.h"
#include "formats/vst3/utf16.h"
#include "gui/editor_scale.h"

namespace vst3 {
namespace {

// Points a block may carry per parameter; a VST 2.4 host sends at most one
// value per parameter between blocks, a plug-in's output a few more.
constexpr int32 kPointsPerQueue = 16;
constexpr const char* kHostName = "ZEFT host";
#if defined(_WIN32)
// The window type offered to the view on each system.
constexpr const char* kPlatformType = kPlatformTypeHWND;
#else
constexpr const char* kPlatformType = kPlatformTypeX11EmbedWindowID;
#endif

template <typename Interface>
Interface* Query(FUnknown* object) {
  void* found = nullptr;
  // A found interface carries its own reference, which callers release, as drawSnapshot and
  // scaleEditor do.
  if (object == nullptr || object->queryInterface(Interface::iid.bytes, &found) != kResultOk) {
    return nullptr;
  }
  return static_cast<Interface*>(found);
}

template <typename Interface>
void Release(Interface*& object) {
  // The pointer is nulled, so a second Release does nothing.
  if (object != nullptr) object->release();
  object = nullptr;
}

// Copies at most `limit` characters and a terminating zero: the VST 2.4
// text limits, which a host's buffer is only sure to hold.
VstIntPtr CopyText(void* ptr, const std::string& text, std::size_t limit) {
  // A null buffer gives 0 and writes nothing. Longer text is cut at limit: limit 8 copies 8
  // characters and a zero, 9 bytes in all.
  if (ptr == nullptr) return 0;
  const std::size_t length = std::min(text.size(), limit);
  std::memcpy(ptr, text.data(), length);
  static_cast<char*>(ptr)[length] = '\0';
  return 1;
}

// "1.2.3.4" as VST 2.4 writes versions: 1234.
VstInt32 VersionNumber(const char* text) {
  int parts[4] = {0, 0, 0, 0};
  // Parts that sscanf does not find stay 0, so "2.1" gives 2100.
  std::sscanf(text, "%d.%d.%d.%d", &parts[0], &parts[1], &parts[2], &parts[3]);
  return parts[0] * 1000 + parts[1] * 100 + parts[2] * 10 + parts[3];
}

// The first of the four words a class ID is written as: the same number
// on every system, whatever the byte order of its 16 bytes.
uint32 FirstWord(const char* id) {
  const auto byte = [&](int i) { return static_cast<uint32>(static_cast<unsigned char>(id[i])); };
#if defined(_WIN32)
  // On Windows the bytes 01 02 03 04 read as 0x04030201; elsewhere, as 0x01020304.
  return byte(0) | byte(1) << 8 | byte(2) << 16 | byte(3) << 24;
#else
  return byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
#endif
}

class HostApplication final : public HostObject<IHostApplication> {
 public:
  tresult VST3_API getName(String128 name) override {
    // The name is written as UTF-16 into the 128 units of a String128.
    CopyUtf16(kHostName, name, 128);
    return kResultOk;
  }
  tresult VST3_API createInstance(TUID, TUID, void** object) override {
    // This host makes no objects for a plug-in, and the out pointer is cleared so nothing stale is
    // read.
    if (object != nullptr) *object = nullptr;
    return kNotImplemented;
  }
};

// Edits from the plug-in's view, passed on as a VST 2.4 host hears them.
class EditHandler final : public HostObject<IComponentHandler> {
 public:
  using Report = std::function<void(VstInt32 opcode, ParamID id, float value)>;
  explicit EditHandler(Report report) : report_(std::move(report)) {}

  // The three edit calls become VST 2.4's begin, automate and end opcodes, and the normalised
  // value is narrowed to float.
  tresult VST3_API beginEdit(ParamID id) override { return tell(audioMasterBeginEdit, id, 0.0f); }
  tresult VST3_API performEdit(ParamID id, ParamValue value) override {
    return tell(audioMasterAutomate, id, static_cast<float>(value));
  }
  tresult VST3_API endEdit(ParamID id) override { return tell(audioMasterEndEdit, id, 0.0f); }
  tresult VST3_API restartComponent(int32 flags) override {
    // A single restart can send both notices. Flags other than these four are accepted and send
    // nothing.
    if ((flags & (kParamValuesChanged | kParamTitlesChanged)) != 0) {
      report_(audioMasterUpdateDisplay, 0, 0.0f);
    }
    if ((flags & (kLatencyChanged | kIoChanged)) != 0) report_(audioMasterIOChanged, 0, 0.0f);
    return kResultOk;
  }

 private:
  tresult tell(VstInt32 opcode, ParamID id, float value) {
    report_(opcode, id, value);
    return kResultOk;
  }
  Report report_;
};

// A value the host set that the processor has not had yet.
struct PendingValue {
  // The writer stores value, then set with release; the reader takes set with acquire. A reader
  // that sees set therefore sees the value stored before it.
  std::atomic<float> value{0.0f};
  std::atomic<bool> set{false};
};

class ShimEffect {
 public:
  ShimEffect(Module& module, audioMasterCallback host);
  ~ShimEffect();
  ShimEffect(const ShimEffect&) = delete;
  ShimEffect& operator=(const ShimEffect&) = delete;

  AEffect* descriptor() { return &effect_; }

  VstIntPtr dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt);
  template <typename Sample>
  void process(Sample** inputs, Sample** outputs, VstInt32 frames);
  void setParameter(VstInt32 index, float value);
  float getParameter(VstInt32 index);

 private:
  void makeInstance(Module& module);
  void describeParameters();
  void describeBuses();
  void describe(Module& module);
  void release() noexcept;

  VstIntPtr callHost(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0,
                     void* ptr = nullptr, float opt = 0.0f);
  bool known(VstInt32 index) const { return index >= 0 && index < effect_.numParams; }
  ParamID idOf(VstInt32 index) const { return parameters_[static_cast<std::size_t>(index)].id; }
  void reportEdit(VstInt32 opcode, ParamID id, float value);

  VstIntPtr parameterText(VstInt32 opcode, VstInt32 index, void* ptr);
  VstIntPtr saveChunk(void* ptr);
  VstIntPtr restoreChunk(VstIntPtr size, void* ptr);
  void setUp(int32 sampleSize);
  void start();
  void stop();
  void usePrecision(int32 sampleSize);
  void takePendingValues();
  void flushPendingValues();
  ProcessContext* transport();

  bool openView();
  VstIntPtr editorRect(void* ptr);
  VstIntPtr openEditor(void* parent);
  VstIntPtr drawSnapshot(void* snapshot);
  VstIntPtr scaleEditor(float factor);
  void closeEditor();
  void editorResized(int width, int height);

  // The descriptor handed to the host; its object field points back to this instance.
  AEffect effect_{};
  audioMasterCallback host_;
  HostApplication application_;
  // Both callbacks capture this, so the plug-in's edits and resizes reach the instance that owns
  // the handler and the frame.
  EditHandler handler_{[this](VstInt32 opcode, ParamID id, float value) {
    reportEdit(opcode, id, value);
  }};
  EditorFrame frame_{[this](int width, int height) { editorResized(width, height); }};

  IComponent* component_ = nullptr;
  IAudioProcessor* processor_ = nullptr;
  IEditController* controller_ = nullptr;
  // True only for a controller made as a class of its own, which the shim terminates itself.
  bool separateController_ = false;

  // The position in this vector is the VST 2.4 parameter index; it holds only parameters whose
  // info could be read.
  std::vector<ParameterInfo> parameters_;
  std::unique_ptr<PendingValue[]> pending_;
  std::unique_ptr<ParameterChangeList> inputChanges_;
  std::unique_ptr<ParameterChangeList> outputChanges_;
  std::vector<AudioBusBuffers> inputBuses_;
  std::vector<AudioBusBuffers> outputBuses_;
  ProcessContext context_{};

  std::string name_;
  std::string vendor_;
  double sampleRate_ = 44100.0;
  int32 blockSize_ = 1024;
  // wantedSampleSize_ is the size the host last asked for, used at the next start. sampleSize_ is
  // the size the processor is set up for now.
  int32 wantedSampleSize_ = kSample32;
  int32 sampleSize_ = kSample32;
  // Atomic because process reads it on the audio thread while the host's thread starts and stops.
  std::atomic<bool> active_{false};
  // Held by whoever calls the processor: the audio thread, or the host's
  // thread when it flushes values into a stopped stream of blocks.
  std::atomic<bool> processing_{false};
  // The host keeps a pointer into this after saveChunk, so it lives until the next save or the
  // instance's end.
  std::vector<std::uint8_t> chunk_;

  IPlugView* view_ = nullptr;
  bool attached_ = false;
  // The host gets a pointer to this rectangle, and editorResized updates it in place.
  ERect rect_{};
};

// Each step relies on the one before it: parameters need the controller, and the descriptor needs
// the parameters and buses.
ShimEffect::ShimEffect(Module& module, audioMasterCallback host) : host_(host) {
  try {
    makeInstance(module);
    describeParameters();
    describeBuses();
    describe(module);
  } catch (...) {
    release();
    throw;
  }
}

ShimEffect::~ShimEffect() { release(); }

void ShimEffect::makeInstance(Module& module) {
  void* object = nullptr;
  const PClassInfo& info = module.effectClass();
  // Only a result of kResultOk together with a non-null object counts.
  if (module.factory().createInstance(info.cid, IComponent::iid.bytes, &object) != kResultOk ||
      object == nullptr) {
    throw ModuleError("the factory makes no component of its effect class");
  }
  component_ = static_cast<IComponent*>(object);
  if (component_->initialize(&application_) != kResultOk) {
    // A component that fails to initialise is released without terminate.
    Release(component_);
    throw ModuleError("the component does not initialise");
  }
  // The processor is another interface of the same component instance.
  processor_ = Query<IAudioProcessor>(component_);
  if (processor_ == nullptr) throw ModuleError("the component has no audio processor");
  controller_ = Query<IEditController>(component_);
  TUID controllerId{};
  // The controller is the component itself when it answers the query. Otherwise it is made from
  // the class the component names, and one that fails to initialise is dropped, which leads to the
  // throw below.
  if (controller_ == nullptr && component_->getControllerClassId(controllerId) == kResultOk &&
      module.factory().createInstance(controllerId, IEditController::iid.bytes, &object) ==
          kResultOk) {
    controller_ = static_cast<IEditController*>(object);
    separateController_ = true;
    if (controller_->initialize(&application_) != kResultOk) {
      Release(controller_);
      separateController_ = false;
    }
  }
  if (controller_ == nullptr) throw ModuleError("the effect has no edit controller");
  // Set before any edit can happen, so every edit from the view reaches reportEdit.
  controller_->setComponentHandler(&handler_);
  // A controller of its own starts with the component's state. The rewind is needed because
  // getState leaves the stream's position at its end.
  if (separateController_) {
    MemoryStream state;
    if (component_->getState(&state) == kResultOk) {
      state.rewind();
      controller_->setComponentState(&state);
    }
  }
}

void ShimEffect::describeParameters() {
  // A negative count is taken as none. Parameters whose info fails are skipped, so VST 2.4 index i
  // need not be the controller's index i.
  const int32 count = std::max(controller_->getParameterCount(), 0);
  for (int32 i = 0; i < count; ++i) {
    ParameterInfo info{};
    if (controller_->getParameterInfo(i, info) == kResultOk) parameters_.push_back(info);
  }
  const auto known = static_cast<int32>(parameters_.size());
  // The pending values and both change lists are sized to the parameters kept, with up to
  // kPointsPerQueue points each.
  pending_ = std::make_unique<PendingValue[]>(parameters_.size());
  inputChanges_ = std::make_unique<ParameterChangeList>(known, kPointsPerQueue);
  outputChanges_ = std::make_unique<ParameterChangeList>(known, kPointsPerQueue);
}

// Every bus gets a buffer record, as the processor expects one per bus; the
// host's channels go to each direction's first bus, the others get none.
void ShimEffect::describeBuses() {
  for (const BusDirection direction : {kInput, kOutput}) {
    auto& buses = direction == kInput ? inputBuses_ : outputBuses_;
    // A negative bus count gives no buses. resize keeps old records, so each one is reset
    // afterwards.
    buses.resize(static_cast<std::size_t>(std::max(component_->getBusCount(kAudio, direction), 0)));
    for (std::size_t i = 0; i < buses.size(); ++i) buses[i] = AudioBusBuffers{};
    BusInfo info{};
    // Only the first bus of each direction is activated and given channels.
    if (!buses.empty() && component_->getBusInfo(kAudio, direction, 0, info) == kResultOk) {
      buses[0].numChannels = info.channelCount;
      component_->activateBus(kAudio, direction, 0, 1);
    }
  }
}

void ShimEffect::describe(Module& module) {
  const PClassInfo& info = module.effectClass();
  // strnlen is used because the fixed arrays need not end in a zero.
  name_.assign(info.name, strnlen(info.name, sizeof info.name));
  const PFactoryInfo& factory = module.factoryInfo();
  vendor_.assign(factory.vendor, strnlen(factory.vendor, sizeof factory.vendor));

  effect_.magic = kEffectMagic;
  effect_.object = this;
  effect_.numPrograms = 1;
  effect_.numParams = static_cast<VstInt32>(parameters_.size());
  // The host's channel counts are those of the first bus in each direction.
  effect_.numInputs = inputBuses_.empty() ? 0 : inputBuses_[0].numChannels;
  effect_.numOutputs = outputBuses_.empty() ? 0 : outputBuses_[0].numChannels;
  effect_.ioRatio = 1.0f;
  effect_.initialDelay = static_cast<VstInt32>(processor_->getLatencySamples());
  // The class ID's first word stands in as the VST 2.4 unique ID.
  effect_.uniqueID = static_cast<VstInt32>(FirstWord(info.cid));
  effect_.flags = effFlagsCanReplacing | effFlagsProgramChunks;
  if (processor_->canProcessSampleSize(kSample64) == kResultOk) {
    effect_.flags |= effFlagsCanDoubleReplacing;
  }
  // A view is made only to learn that one exists, and is released at once.
  if (IPlugView* probe = controller_->createView(kViewTypeEditor)) {
    effect_.flags |= effFlagsHasEditor;
    probe->release();
  }
  effect_.version = 1;
  // The version comes from the matching class's extended info; when none matches, it stays 1. The
  // queried factory interface carries a reference, which is released.
  if (auto* factory2 = Query<IPluginFactory2>(&module.factory())) {
    for (int32 i = 0; i < factory2->countClasses(); ++i) {
      PClassInfo2 info2{};
      if (factory2->getClassInfo2(i, &info2) == kResultOk &&
          std::memcmp(info2.cid, info.cid, sizeof info.cid) == 0) {
        effect_.version = VersionNumber(info2.version);
      }
    }
    factory2->release();
  }
}

// The editor goes first and processing stops next. The handler is then cleared, so no edit reaches
// the host once teardown is under way. Only a controller of its own is terminated here; the
// component's terminate covers the other case. Each step checks its pointer, so a partly built
// instance is also released.
void ShimEffect::release() noexcept {
  closeEditor();
  if (active_) stop();
  if (controller_ != nullptr) controller_->setComponentHandler(nullptr);
  if (separateController_ && controller_ != nullptr) controller_->terminate();
  Release(controller_);
  Release(processor_);
  if (component_ != nullptr) component_->terminate();
  Release(component_);
}

VstIntPtr ShimEffect::callHost(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt) {
  // With no host callback, every request answers 0.
  return host_ == nullptr ? 0 : host_(&effect_, opcode, index, value, ptr, opt);
}

// The parameter id is mapped back to its VST 2.4 index by a linear search. Edits of an id with no
// index are dropped, while the two notices that name no parameter still reach the host.
void ShimEffect::reportEdit(VstInt32 opcode, ParamID id, float value) {
  for (VstInt32 index = 0; index < effect_.numParams; ++index) {
    if (idOf(index) == id) {
      callHost(opcode, index, 0, nullptr, value);
      return;
    }
  }
  if (opcode == audioMasterUpdateDisplay || opcode == audioMasterIOChanged) callHost(opcode);
}

VstIntPtr ShimEffect::dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                               float opt) {
  switch (opcode) {
    case effGetParamName:
    case effGetParamLabel:
    case effGetParamDisplay:
      return parameterText(opcode, index, ptr);
    case effGetEffectName: return CopyText(ptr, name_, kVstMaxEffectNameLen);
    case effGetProductString: return CopyText(ptr, name_, kVstMaxProductStrLen);
    case effGetVendorString: return CopyText(ptr, vendor_, kVstMaxVendorStrLen);
    case effGetVendorVersion: return effect_.version;
    // There is one program, and its name is always empty.
    case effGetProgramName: CopyText(ptr, "", kVstMaxProgNameLen); return 0;
    case effCanBeAutomated:
      // An unknown index is never automatable.
      return known(index) &&
             (parameters_[static_cast<std::size_t>(index)].flags & ParameterInfo::kCanAutomate) != 0;
    // The sample rate and block size are only stored, and take effect at the next setup, in start
    // or usePrecision.
    case effSetSampleRate: sampleRate_ = opt; return 0;
    case effSetBlockSize: blockSize_ = static_cast<int32>(value); return 0;
    case effSetProcessPrecision:
      // A value of 1 asks for double; anything else, float.
      usePrecision(value == 1 ? kSample64 : kSample32);
      return 1;
    case effMainsChanged:
      // A repeated on or off changes nothing.
      if (value != 0 && !active_) start();
      if (value == 0 && active_) stop();
      return 0;
    case effGetChunk: return saveChunk(ptr);
    case effSetChunk: return restoreChunk(value, ptr);
    case effGetTailSize: return processor_->getTailSamples();
    case effGetPlugCategory: return kPlugCategEffect;
    case effGetVstVersion: return kVstVersion;
    case effEditGetRect: return editorRect(ptr);
    case effEditOpen: return openEditor(ptr);
    case effEditClose: closeEditor(); return 0;
    case effEditIdle:
      // Values set since the last block reach the processor before the view's handlers and timers
      // run.
      flushPendingValues();
      frame_.pump();
      return 0;
    case effVendorSpecific:
      // Only the snapshot tag and the exact scale request are served; any other vendor call
      // answers 0.
      if (index == kEditorSnapshotTag) return drawSnapshot(ptr);
      if (index == kScaleRequestIndex && value == kScaleRequestValue) return scaleEditor(opt);
      return 0;
    default: return 0;
  }
}

VstIntPtr ShimEffect::parameterText(VstInt32 opcode, VstInt32 index, void* ptr) {
  if (!known(index) || ptr == nullptr) return 0;
  const ParameterInfo& info = parameters_[static_cast<std::size_t>(index)];
  std::string text;
  if (opcode == effGetParamName) {
    text = Utf8Of(info.title);
  } else if (opcode == effGetParamLabel) {
    text = Utf8Of(info.units);
  } else {
    String128 display{};
    // getParameter is used so that a value set but not yet processed is already the one shown.
    if (controller_->getParamStringByValue(info.id, getParameter(index), display) == kResultOk) {
      text = Utf8Of(display);
    }
  }
  CopyText(ptr, text, kVstMaxParamStrLen);
  return 0;
}

VstIntPtr ShimEffect::saveChunk(void* ptr) {
  if (ptr == nullptr) return 0;
  // Values still waiting are flushed first, so the saved state holds every value the host set.
  flushPendingValues();
  MemoryStream state;
  // An empty state counts as no chunk and gives 0.
  if (component_->getState(&state) != kResultOk || state.bytes().empty()) return 0;
  chunk_ = state.bytes();
  *static_cast<void**>(ptr) = chunk_.data();
  return static_cast<VstIntPtr>(chunk_.size());
}

// A restored state replaces every value the host set before it.
VstIntPtr ShimEffect::restoreChunk(VstIntPtr size, void* ptr) {
  if (size < 0 || (ptr == nullptr && size > 0)) return 0;
  // Waiting values are dropped, so none of them lands on the restored state in the next block.
  for (std::size_t i = 0; i < parameters_.size(); ++i) pending_[i].set = false;
  const auto* bytes = static_cast<const std::uint8_t*>(ptr);
  // The host's bytes are copied, so the host may free them once this returns.
  MemoryStream state(std::vector<std::uint8_t>(bytes, bytes + size));
  const tresult restored = component_->setState(&state);
  if (separateController_) {
    state.rewind();
    controller_->setComponentState(&state);
  }
  // Success answers the size, as the host expects; failure answers 0.
  return restored == kResultOk ? size : 0;
}

void ShimEffect::setUp(int32 sampleSize) {
  ProcessSetup setup{kRealtime, sampleSize, blockSize_, sampleRate_};
  // Uses the last sample rate and block size the host set. The processor's answer is not checked.
  processor_->setupProcessing(setup);
  sampleSize_ = sampleSize;
}

void ShimEffect::start() {
  setUp(wantedSampleSize_);
  // Setup, activation and processing run in this order, and stop undoes them in reverse.
  component_->setActive(1);
  processor_->setProcessing(1);
  active_ = true;
}

void ShimEffect::stop() {
  processor_->setProcessing(0);
  component_->setActive(0);
  active_ = false;
}

// A VST3 processor is set up for one sample size; a VST 2.4 host may call
// either process function, so a running processor is set up again for the
// other size before it gets it.
void ShimEffect::usePrecision(int32 sampleSize) {
  wantedSampleSize_ = sampleSize;
  // While stopped, the size is only recorded, for start to use. While running, the processor is
  // stopped, set up again and restarted.
  if (!active_ || sampleSize == sampleSize_) return;
  processor_->setProcessing(0);
  component_->setActive(0);
  setUp(sampleSize);
  component_->setActive(1);
  processor_->setProcessing(1);
}

void ShimEffect::setParameter(VstInt32 index, float value) {
  if (!known(index)) return;
  PendingValue& pending = pending_[static_cast<std::size_t>(index)];
  pending.value.store(value, std::memory_order_relaxed);
  // set is stored after value with release, so a block that takes set also gets this value.
  pending.set.store(true, std::memory_order_release);
  // The controller is the host's own view of the parameter, and a plug-in
  // whose controller is a class of its own learns of the value only here:
  // the processor's blocks carry it to the sound, never to the controller.
  controller_->setParamNormalized(idOf(index), value);
}

float ShimEffect::getParameter(VstInt32 index) {
  if (!known(index)) return 0.0f;
  const PendingValue& pending = pending_[static_cast<std::size_t>(index)];
  // While running, a value that no block has taken yet is answered directly. The host setting 0.3
  // between blocks reads 0.3 back even before the processor has it.
  if (active_ && pending.set.load(std::memory_order_acquire)) {
    return pending.value.load(std::memory_order_relaxed);
  }
  return static_cast<float>(controller_->getParamNormalized(idOf(index)));
}

// Values set since the last block arrive at the block's first frame.
void ShimEffect::takePendingValues() {
  for (VstInt32 index = 0; index < effect_.numParams; ++index) {
    PendingValue& pending = pending_[static_cast<std::size_t>(index)];
    // The exchange clears the flag. A value set after this point stays for the next block.
    if (!pending.set.exchange(false, std::memory_order_acquire)) continue;
    int32 at = 0;
    // Each value lands at frame 0 of the block, one point per parameter.
    if (IParamValueQueue* queue = inputChanges_->addParameterData(idOf(index), at)) {
      queue->addPoint(0, pending.value.load(std::memory_order_relaxed), at);
    }
  }
}

// A VST 2.4 host expects a value it set to be in what the plug-in shows or
// saves next, even before another block: values still waiting for a block
// go to the processor in a block of no frames, which carries only them. The
// audio thread waits the few microseconds this takes if it comes meanwhile.
void ShimEffect::flushPendingValues() {
  // While stopped, values wait, since the processor takes no blocks.
  if (!active_) return;
  // Spins until the audio thread leaves process. processing_ is held while the change lists are
  // used.
  while (processing_.exchange(true, std::memory_order_acquire)) {
  }
  takePendingValues();
  // The block has zero frames and no buffers, and is sent only when something waits.
  if (inputChanges_->getParameterCount() > 0) {
    ProcessData data{};
    data.symbolicSampleSize = sampleSize_;
    data.inputParameterChanges = inputChanges_.get();
    data.outputParameterChanges = outputChanges_.get();
    processor_->process(data);
  }
  // The plug-in's output changes are not passed on; both lists are emptied for the next block.
  inputChanges_->clear();
  outputChanges_->clear();
  processing_.store(false, std::memory_order_release);
}

ProcessContext* ShimEffect::transport() {
  const auto* time = reinterpret_cast<const VstTimeInfo*>(
      callHost(audioMasterGetTime, 0, kVstTempoValid | kVstTimeSigValid | kVstPpqPosValid));
  context_ = ProcessContext{};
  context_.sampleRate = sampleRate_;
  if (time == nullptr) return &context_;
  context_.sampleRate = time->sampleRate;
  context_.projectTimeSamples = static_cast<int64>(time->samplePos);
  // Each VST 2.4 flag the host set becomes the matching VST3 state flag.
  const auto mark = [&](VstInt32 vstFlag, uint32 flag) {
    if ((time->flags & vstFlag) != 0) context_.state |= flag;
  };
  mark(kVstTransportPlaying, ProcessContext::kPlaying);
  mark(kVstTransportRecording, ProcessContext::kRecording);
  mark(kVstTransportCycleActive, ProcessContext::kCycleActive);
  mark(kVstTempoValid, ProcessContext::kTempoValid);
  mark(kVstTimeSigValid, ProcessContext::kTimeSigValid);
  mark(kVstPpqPosValid, ProcessContext::kProjectTimeMusicValid);
  mark(kVstBarsValid, ProcessContext::kBarPositionValid);
  context_.tempo = time->tempo;
  context_.timeSigNumerator = time->timeSigNumerator;
  context_.timeSigDenominator = time->timeSigDenominator;
  context_.projectTimeMusic = time->ppqPos;
  context_.barPositionMusic = time->barStartPos;
  return &context_;
}

template <typename Sample>
void ShimEffect::process(Sample** inputs, Sample** outputs, VstInt32 frames) {
  constexpr int32 kSize = std::is_same_v<Sample, double> ? kSample64 : kSample32;
  if (!active_ || frames < 0) {
    // While stopped, outputs are silenced for a positive frame count; a negative count writes
    // nothing.
    for (VstInt32 c = 0; c < effect_.numOutputs && frames > 0; ++c) {
      std::fill_n(outputs[c], frames, Sample{0});
    }
    return;
  }
  while (processing_.exchange(true, std::memory_order_acquire)) {
  }
  // A host that switches process functions while running gets the processor set up again under the
  // lock. This also becomes the wanted size for later starts.
  if (kSize != sampleSize_) usePrecision(kSize);
  takePendingValues();
  // The host's channel arrays are bound directly to the first bus, with no copy.
  const auto bind = [](AudioBusBuffers& bus, Sample** channels) {
    if constexpr (kSize == kSample64) {
      bus.channelBuffers64 = channels;
    } else {
      bus.channelBuffers32 = channels;
    }
  };
  if (!inputBuses_.empty()) bind(inputBuses_[0], inputs);
  if (!outputBuses_.empty()) bind(outputBuses_[0], outputs);
  ProcessData data{};
  data.processMode = kRealtime;
  data.symbolicSampleSize = kSize;
  data.numSamples = frames;
  data.numInputs = static_cast<int32>(inputBuses_.size());
  data.numOutputs = static_cast<int32>(outputBuses_.size());
  data.inputs = inputBuses_.empty() ? nullptr : inputBuses_.data();
  data.outputs = outputBuses_.empty() ? nullptr : outputBuses_.data();
  data.inputParameterChanges = inputChanges_.get();
  data.outputParameterChanges = outputChanges_.get();
  // The host is asked for its transport on every block.
  data.processContext = transport();
  processor_->process(data);
  inputChanges_->clear();
  outputChanges_->clear();
  processing_.store(false, std::memory_order_release);
}

bool ShimEffect::openView() {
  // The view is made on first use and kept until closeEditor.
  if (view_ == nullptr) view_ = controller_->createView(kViewTypeEditor);
  return view_ != nullptr;
}

VstIntPtr ShimEffect::editorRect(void* ptr) {
  if (ptr == nullptr || !openView()) return 0;
  ViewRect size{};
  if (view_->getSize(&size) != kResultOk) return 0;
  // VST 2.4 gives sizes as 16-bit values in the order top, left, bottom, right.
  rect_ = {static_cast<std::int16_t>(size.top), static_cast<std::int16_t>(size.left),
           static_cast<std::int16_t>(size.bottom), static_cast<std::int16_t>(size.right)};
  *static_cast<ERect**>(ptr) = &rect_;
  return 1;
}

// With no parent the view is only made, for snapshots drawn off screen.
VstIntPtr ShimEffect::openEditor(void* parent) {
  // Reopening closes an attached view first. Waiting values are flushed so the view opens showing
  // them.
  if (attached_) closeEditor();
  flushPendingValues();
  if (!openView()) return 0;
  // With no parent the view is only made, and is not attached.
  if (parent == nullptr) return 1;
  if (view_->isPlatformTypeSupported(kPlatformType) != kResultOk) return 0;
  // The frame is given before attaching, so the view can ask to resize or register handlers while
  // it is attached.
  view_->setFrame(&frame_);
  attached_ = view_->attached(parent, kPlatformType) == kResultOk;
  // A failed attach releases the view again.
  if (!attached_) closeEditor();
  return attached_ ? 1 : 0;
}

VstIntPtr ShimEffect::drawSnapshot(void* snapshot) {
  // Only an already made view is drawn. The snapshot interface's reference is released after
  // drawing.
  auto* drawing = view_ != nullptr ? Query<IEditorSnapshot>(view_) : nullptr;
  if (drawing == nullptr) return 0;
  flushPendingValues();
  const tresult drawn = drawing->drawSnapshot(static_cast<EditorSnapshot*>(snapshot));
  drawing->release();
  return drawn == kResultOk ? 1 : 0;
}

// VST 2.4's 'PreS' request is the view's content scale.
VstIntPtr ShimEffect::scaleEditor(float factor) {
  // The view is made if needed, and only kResultTrue counts as taken.
  auto* scaling = openView() ? Query<IPlugViewContentScaleSupport>(view_) : nullptr;
  if (scaling == nullptr) return 0;
  const tresult taken = scaling->setContentScaleFactor(factor);
  scaling->release();
  return taken == kResultTrue ? 1 : 0;
}

void ShimEffect::closeEditor() {
  if (view_ == nullptr) return;
  // removed is called only for an attached view, and the frame is taken away before the view is
  // released.
  if (attached_) view_->removed();
  attached_ = false;
  view_->setFrame(nullptr);
  Release(view_);
}

void ShimEffect::editorResized(int width, int height) {
  rect_.right = static_cast<std::int16_t>(rect_.left + width);
  rect_.bottom = static_cast<std::int16_t>(rect_.top + height);
  // The host learns the new size, with the width passed as index and the height as value.
  callHost(audioMasterSizeWindow, width, height);
}

// The host reaches the instance only through these; nothing may escape them.
ShimEffect* ShimOf(AEffect* effect) {
  // A null descriptor gives no instance, and every entry below then does nothing.
  return effect == nullptr ? nullptr : static_cast<ShimEffect*>(effect->object);
}

VstIntPtr Dispatch(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                   float opt) noexcept {
  ShimEffect* shim = ShimOf(effect);
  if (shim == nullptr) return 0;
  try {
    // effClose deletes the instance, and the descriptor inside it goes with it. Any exception
    // becomes 0, because none may cross into the host.
    if (opcode != effClose) return shim->dispatch(opcode, index, value, ptr, opt);
    delete shim;
    return 1;
  } catch (...) {
    return 0;
  }
}

template <typename Sample>
void Process(AEffect* effect, Sample** inputs, Sample** outputs, VstInt32 frames) noexcept {
  if (ShimEffect* shim = ShimOf(effect)) {
    try {
      // Exceptions are swallowed here because none may cross into the host.
      shim->process(inputs, outputs, frames);
    } catch (...) {
    }
  }
}

void SetParameter(AEffect* effect, VstInt32 index, float value) noexcept {
  if (ShimEffect* shim = ShimOf(effect)) {
    try {
      shim->setParameter(index, value);
    } catch (...) {
    }
  }
}

float GetParameter(AEffect* effect, VstInt32 index) noexcept {
  ShimEffect* shim = ShimOf(effect);
  try {
    // An exception becomes 0.0, like an unknown index.
    return shim == nullptr ? 0.0f : shim->getParameter(index);
  } catch (...) {
    return 0.0f;
  }
}

}  // namespace

AEffect* CreateVst2Shim(Module& module, audioMasterCallback host) {
  // A ModuleError from the constructor reaches the caller. Once this returns, the instance lives
  // until the host sends effClose.
  auto* shim = new ShimEffect(module, host);
  AEffect* effect = shim->descriptor();
  // The entry points are filled in after construction, so the host sees a complete descriptor.
  effect->dispatcher = &Dispatch;
  effect->processReplacing = &Process<float>;
  effect->processDoubleReplacing = &Process<double>;
  effect->setParameter = &SetParameter;
  effect->getParameter = &GetParameter;
  return effect;
}

}  // namespace vst3
