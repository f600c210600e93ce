// SPDX-License-Identifier: GPL-3.0-or-later
// The VST3 binary interface, part 2: the processing component, its buses,
// speaker arrangements, the block's data and its parameter changes.
#pragma once

#include "formats/vst3/interface/base.h"

namespace vst3 {

using MediaType = int32;
using BusDirection = int32;
using BusType = int32;
using IoMode = int32;
using ParamID = uint32;
using ParamValue = double;
using SpeakerArrangement = uint64;
using Sample32 = float;
using Sample64 = double;

// The enumerators count up from 0, so kEvent, kOutput, kAux and kSample64 are 1 and kOffline is 2;
// these plain integers cross the binary interface, so their values must not change.
enum MediaTypes : MediaType { kAudio = 0, kEvent };
enum BusDirections : BusDirection { kInput = 0, kOutput };
enum BusTypes : BusType { kMain = 0, kAux };
enum SymbolicSampleSizes : int32 { kSample32 = 0, kSample64 };
enum ProcessModes : int32 { kRealtime = 0, kPrefetch, kOffline };

// Speaker bits and the two arrangements that matter here.
inline constexpr SpeakerArrangement kSpeakerL = 1 << 0;
// Each speaker is one bit of a 64-bit arrangement: kStereo is bits 0 and 1, value 3, and kMono is
// bit 19 alone, so stereo plus any further speaker is a different arrangement.
inline constexpr SpeakerArrangement kSpeakerR = 1 << 1;
inline constexpr SpeakerArrangement kSpeakerM = 1 << 19;
inline constexpr SpeakerArrangement kStereo = kSpeakerL | kSpeakerR;
inline constexpr SpeakerArrangement kMono = kSpeakerM;

// Class category of a processing component, and the factory's class flag
// for one that may run apart from its controller (not ours).
inline constexpr const char* kVstAudioEffectClass = "Audio Module Class";
inline constexpr uint32 kDistributable = 1 << 0;

// One bus as getBusInfo fills it; the asserts below fix it at 276 bytes with busType at 268, which
// leaves 256 bytes for name after the three int32 fields.
struct BusInfo {
  enum BusFlags : uint32 { kDefaultActive = 1 << 0, kIsControlVoltage = 1 << 1 };

  MediaType mediaType;
  BusDirection direction;
  int32 channelCount;
  String128 name;
  BusType busType;
  uint32 flags;
};

// One channel of one bus, named by media type, bus index and channel; three int32 with no padding
// make 12 bytes.
struct RoutingInfo {
  MediaType mediaType;
  int32 busIndex;
  int32 channel;
};

// A pure interface is a binary layout: a host calls through the table of virtual functions in
// declaration order, so methods must not be reordered, inserted or removed. The protected
// destructor makes deleting an object through an interface pointer fail to compile.
class IComponent : public IPluginBase {
 public:
  virtual tresult VST3_API getControllerClassId(TUID classId) = 0;
  virtual tresult VST3_API setIoMode(IoMode mode) = 0;
  // The count is per media type and direction; the indices 0 to count - 1 are the ones getBusInfo,
  // activateBus and getBusArrangement are asked about.
  virtual int32 VST3_API getBusCount(MediaType type, BusDirection dir) = 0;
  virtual tresult VST3_API getBusInfo(MediaType type, BusDirection dir, int32 index,
                                      BusInfo& bus) = 0;
  virtual tresult VST3_API getRoutingInfo(RoutingInfo& inInfo, RoutingInfo& outInfo) = 0;
  virtual tresult VST3_API activateBus(MediaType type, BusDirection dir, int32 index,
                                       TBool state) = 0;
  virtual tresult VST3_API setActive(TBool state) = 0;
  virtual tresult VST3_API setState(IBStream* state) = 0;
  virtual tresult VST3_API getState(IBStream* state) = 0;

  // The identifier a host queries for; all four 32-bit words must match the host's, so changing
  // any of them makes the interface unreachable.
  static constexpr Uid iid = MakeUid(0xE831FF31, 0xF2D54301, 0x928EBBEE, 0x25697802);

 protected:
  ~IComponent() = default;
};

// Three int32 fields, then a double: the double's 8-byte alignment puts sampleRate at 16 after 4
// bytes of padding, 24 bytes in all, as asserted below.
struct ProcessSetup {
  int32 processMode;
  int32 symbolicSampleSize;
  int32 maxSamplesPerBlock;
  double sampleRate;
};

struct AudioBusBuffers {
  int32 numChannels;
  uint64 silenceFlags;  // bit n: every sample of channel n is 0
  // Which member holds is set by ProcessData::symbolicSampleSize: kSample32 means the float
  // pointers, kSample64 the double ones; either points at an array of numChannels channel
  // pointers.
  union {
    Sample32** channelBuffers32;
    Sample64** channelBuffers64;
  };
};

struct FrameRate {
  uint32 framesPerSecond;
  uint32 flags;
};

// Two bytes and an int16 pack into 4 bytes with no padding, as asserted below.
struct Chord {
  std::uint8_t keyNote;
  std::uint8_t rootNote;
  int16 chordMask;
};

// The transport at the block's first frame.
struct ProcessContext {
  // Each Valid bit says the matching field holds a value, for example kTempoValid for tempo and
  // kTimeSigValid for both time signature fields; a field whose bit is clear is not to be read.
  enum StatesAndFlags : uint32 {
    kPlaying = 1 << 1,
    kCycleActive = 1 << 2,
    kRecording = 1 << 3,
    kSystemTimeValid = 1 << 8,
    kProjectTimeMusicValid = 1 << 9,
    kTempoValid = 1 << 10,
    kBarPositionValid = 1 << 11,
    kCycleValid = 1 << 12,
    kTimeSigValid = 1 << 13,
    kSmpteValid = 1 << 14,
    kClockValid = 1 << 15,
    kContTimeValid = 1 << 17,
    kChordValid = 1 << 18,
  };

  uint32 state;
  double sampleRate;
  // After the uint32 state and 4 bytes of padding, sampleRate sits at 8 and the three int64 fields
  // at 16, 24 and 32.
  int64 projectTimeSamples;
  int64 systemTime;
  int64 continousTimeSamples;
  double projectTimeMusic;
  double barPositionMusic;
  double cycleStartMusic;
  double cycleEndMusic;
  double tempo;
  int32 timeSigNumerator;
  int32 timeSigDenominator;
  Chord chord;
  int32 smpteOffsetSubframes;
  FrameRate frameRate;
  int32 samplesToNextClock;
};

// One parameter's changes in a block, as points (sample offset, value).
class IParamValueQueue : public FUnknown {
 public:
  virtual ParamID VST3_API getParameterId() = 0;
  virtual int32 VST3_API getPointCount() = 0;
  virtual tresult VST3_API getPoint(int32 index, int32& sampleOffset, ParamValue& value) = 0;
  virtual tresult VST3_API addPoint(int32 sampleOffset, ParamValue value, int32& index) = 0;

  static constexpr Uid iid = MakeUid(0x01263A18, 0xED074F6F, 0x98C9D356, 0x4686F9BA);

 protected:
  ~IParamValueQueue() = default;
};

class IParameterChanges : public FUnknown {
 public:
  virtual int32 VST3_API getParameterCount() = 0;
  virtual IParamValueQueue* VST3_API getParameterData(int32 index) = 0;
  virtual IParamValueQueue* VST3_API addParameterData(const ParamID& id, int32& index) = 0;

  static constexpr Uid iid = MakeUid(0xA4779663, 0x0BB64A56, 0xB44384A8, 0x466FEB9D);

 protected:
  ~IParameterChanges() = default;
};

class IEventList;  // note events: ZEFT takes none

// Five int32 fields take 20 bytes, padded to 24 for the first pointer; with seven 8-byte pointers
// that makes 80, and both figures depend on pointer width, hence the asserts under the 64-bit
// check.
struct ProcessData {
  int32 processMode;
  int32 symbolicSampleSize;
  // Frames in this block; 0 marks a call that only carries parameter changes.
  int32 numSamples;
  int32 numInputs;
  int32 numOutputs;
  // Arrays of numInputs and numOutputs buses, each with its own channel count.
  AudioBusBuffers* inputs;
  AudioBusBuffers* outputs;
  IParameterChanges* inputParameterChanges;
  IParameterChanges* outputParameterChanges;
  IEventList* inputEvents;
  IEventList* outputEvents;
  // May be null; the processor then skips reading the transport for that block.
  ProcessContext* processContext;
};

class IAudioProcessor : public FUnknown {
 public:
  virtual tresult VST3_API setBusArrangements(SpeakerArrangement* inputs, int32 numIns,
                                              SpeakerArrangement* outputs, int32 numOuts) = 0;
  virtual tresult VST3_API getBusArrangement(BusDirection dir, int32 index,
                                             SpeakerArrangement& arrangement) = 0;
  virtual tresult VST3_API canProcessSampleSize(int32 symbolicSampleSize) = 0;
  virtual uint32 VST3_API getLatencySamples() = 0;
  virtual tresult VST3_API setupProcessing(ProcessSetup& setup) = 0;
  virtual tresult VST3_API setProcessing(TBool state) = 0;
  virtual tresult VST3_API process(ProcessData& data) = 0;
  virtual uint32 VST3_API getTailSamples() = 0;

  static constexpr Uid iid = MakeUid(0x42043F99, 0xB7DA453C, 0xA569E79D, 0x9AAEC33D);

 protected:
  ~IAudioProcessor() = default;
};

// Which parts of the ProcessContext the processor reads.
class IProcessContextRequirements : public FUnknown {
 public:
  // Bits to combine with OR into the value getProcessContextRequirements returns; the gaps between
  // them are bits not named here.
  enum Flags : uint32 {
    kNeedProjectTimeMusic = 1 << 2,
    kNeedBarPositionMusic = 1 << 3,
    kNeedTempo = 1 << 6,
    kNeedTimeSignature = 1 << 7,
    kNeedTransportState = 1 << 10,
  };

  virtual uint32 VST3_API getProcessContextRequirements() = 0;

  static constexpr Uid iid = MakeUid(0x2A654303, 0xEF764E3D, 0x95B5FE83, 0x730EF6D0);

 protected:
  ~IProcessContextRequirements() = default;
};

// Each assert fixes a size or offset hosts rely on, so a change of field order, type or packing
// fails to compile instead of misreading memory across the interface.
static_assert(sizeof(BusInfo) == 276, "BusInfo layout");
static_assert(offsetof(BusInfo, busType) == 268, "BusInfo layout");
static_assert(sizeof(RoutingInfo) == 12, "RoutingInfo layout");
static_assert(sizeof(ProcessSetup) == 24, "ProcessSetup layout");
static_assert(offsetof(ProcessSetup, sampleRate) == 16, "ProcessSetup layout");
static_assert(sizeof(Chord) == 4, "Chord layout");
#if INTPTR_MAX == INT64_MAX
// Checked only where pointers are 8 bytes: the int32 is padded to 8, silenceFlags follows at 8 and
// the pointer union at 16, 24 bytes in all.
static_assert(sizeof(AudioBusBuffers) == 24, "AudioBusBuffers layout");
static_assert(offsetof(AudioBusBuffers, silenceFlags) == 8, "AudioBusBuffers layout");
static_assert(offsetof(AudioBusBuffers, channelBuffers32) == 16, "AudioBusBuffers layout");
static_assert(sizeof(ProcessData) == 80, "ProcessData layout");
static_assert(offsetof(ProcessData, inputs) == 24, "ProcessData layout");
static_assert(offsetof(ProcessData, inputParameterChanges) == 40, "ProcessData layout");
static_assert(offsetof(ProcessData, processContext) == 72, "ProcessData layout");
#endif
// Traced: state 0, sampleRate 8, three int64 from 16 to 39, four doubles from 40 to 71, tempo 72,
// time signature 80 and 84, chord 88, subframes 92, frameRate 96, samplesToNextClock 104, then 4
// bytes of padding to the 8-byte alignment, 112.
static_assert(sizeof(ProcessContext) == 112, "ProcessContext layout");
static_assert(offsetof(ProcessContext, sampleRate) == 8, "ProcessContext layout");
static_assert(offsetof(ProcessContext, tempo) == 72, "ProcessContext layout");
static_assert(offsetof(ProcessContext, timeSigNumerator) == 80, "ProcessContext layout");
static_assert(offsetof(ProcessContext, chord) == 88, "ProcessContext layout");
static_assert(offsetof(ProcessContext, frameRate) == 96, "ProcessContext layout");
static_assert(offsetof(ProcessContext, samplesToNextClock) == 104, "ProcessContext layout");

}  // namespace vst3
