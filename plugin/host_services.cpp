// SPDX-License-Identifier: GPL-3.0-or-later
#include "plugin/host_services.h"

#include <type_traits>

#include "plugin/cvest.h"
#include "runtime/quon.h"

namespace {

// One field of the host's time information, or 0 when it gives none.
template <typename Field>
auto TimeField(CVeST* host, VstInt32 filter, Field field) {
  using Result = std::remove_cvref_t<decltype(field(VstTimeInfo{}))>;
  // Without a host the field's type is value-initialised: 0.0 for a double, 0 for an int.
  if (host == nullptr) return Result{};
  // The filter names the fields asked for; a null answer from a host with no time information also
  // gives 0.
  const VstTimeInfo* info = host->getTimeInfo(filter);
  return info == nullptr ? Result{} : field(*info);
}

// A set-type service: runs the setter and answers 1, or 0 without a host.
template <typename Setter>
std::int32_t Set(CVeST* host, Setter setter) {
  // A result of 1 means only that there was a host to run the setter on.
  if (host == nullptr) return 0;
  setter(*host);
  return 1;
}

// Hands one event to the host, which reads it during the call only.
bool SendOneEvent(CVeST& host, void* event) {
  // Zero-initialised, then given one event; callers pass a local event, which lives through the
  // call.
  VstEvents events{};
  events.numEvents = 1;
  events.events[0] = static_cast<VstEvent*>(event);
  return host.sendVstEventsToHost(&events);
}

// Runs `tell` with the listener and the parameter index of slider `number`.
template <typename Tell>
std::int32_t TellPanelEdit(CVeST* host, std::int32_t number, Tell tell) {
  // Answers 0 and does not run tell when there is no listener or when the slider maps to no
  // parameter (a negative index).
  if (host == nullptr || host->panelEdits == nullptr) return 0;
  const std::int32_t index = host->runtime->ParameterOfSlider(number);
  if (index < 0) return 0;
  tell(*host->panelEdits, index);
  return 1;
}

}  // namespace

AEffect* VeST_GetEffect(CVeST* host) noexcept {
  return host == nullptr ? nullptr : host->getAeffect();
}

// Null for a null host; the bridge's entries dereference the result without a check.
TQuon* VeST_GetRuntime(CVeST* host) noexcept { return host == nullptr ? nullptr : host->runtime; }

std::int32_t VeST_GetNumInputs(CVeST* host) noexcept {
  // Read from the descriptor that VeST_SetNumInputs and VeST_SetNumOutputs write through the base
  // class.
  return host == nullptr ? 0 : host->getAeffect()->numInputs;
}

std::int32_t VeST_GetNumOutputs(CVeST* host) noexcept {
  return host == nullptr ? 0 : host->getAeffect()->numOutputs;
}

std::int32_t VeST_SetNumInputs(CVeST* host, std::int32_t count) noexcept {
  return Set(host, [&](CVeST& h) { h.setNumInputs(count); });
}

std::int32_t VeST_SetNumOutputs(CVeST* host, std::int32_t count) noexcept {
  return Set(host, [&](CVeST& h) { h.setNumOutputs(count); });
}

std::int32_t VeST_SetUniqueID(CVeST* host, std::int32_t id) noexcept {
  return Set(host, [&](CVeST& h) { h.setUniqueID(id); });
}

std::int32_t VeST_SetProgramsAreChunks(CVeST* host, bool flag) noexcept {
  return Set(host, [&](CVeST& h) { h.programsAreChunks(flag); });
}

std::int32_t VeST_SetIsSynth(CVeST* host, bool flag) noexcept {
  return Set(host, [&](CVeST& h) { h.isSynth(flag); });
}

std::int32_t VeST_SetInitialDelay(CVeST* host, std::int32_t samples) noexcept {
  return Set(host, [&](CVeST& h) { h.setInitialDelay(samples); });
}

float VeST_GetSampleRate(CVeST* host) noexcept {
  return host == nullptr ? 0.0f : host->getSampleRate();
}

std::int32_t VeST_GetBlockSize(CVeST* host) noexcept {
  return host == nullptr ? 0 : host->getBlockSize();
}

double VeST_GetTempo(CVeST* host) noexcept {
  return TimeField(host, kVstTempoValid, [](const VstTimeInfo& t) { return t.tempo; });
}

// The same flag both asks for the field and is tested in the answer: 1 when playing, and 0
// otherwise or with no information.
std::int32_t VeST_IsPlaying(CVeST* host) noexcept {
  return TimeField(host, kVstTransportPlaying, [](const VstTimeInfo& t) {
    return (t.flags & kVstTransportPlaying) != 0 ? 1 : 0;
  });
}

std::int32_t VeST_IsRecording(CVeST* host) noexcept {
  return TimeField(host, kVstTransportRecording, [](const VstTimeInfo& t) {
    return (t.flags & kVstTransportRecording) != 0 ? 1 : 0;
  });
}

double VeST_GetPpqPos(CVeST* host) noexcept {
  return TimeField(host, kVstPpqPosValid, [](const VstTimeInfo& t) { return t.ppqPos; });
}

double VeST_GetBarStartPos(CVeST* host) noexcept {
  return TimeField(host, kVstBarsValid, [](const VstTimeInfo& t) { return t.barStartPos; });
}

std::int32_t VeST_GetTimeSignature(CVeST* host, double* tempo, double* numerator,
                                   double* denominator) noexcept {
  // With no host or no time information this returns 0 and writes no output. Each null output
  // pointer is skipped, so a caller can ask for the signature alone; a 3/4 signature gives 3.0 and
  // 4.0.
  if (host == nullptr) return 0;
  const VstTimeInfo* info = host->getTimeInfo(kVstTempoValid | kVstTimeSigValid);
  if (info == nullptr) return 0;
  if (tempo != nullptr) *tempo = info->tempo;
  if (numerator != nullptr) *numerator = info->timeSigNumerator;
  if (denominator != nullptr) *denominator = info->timeSigDenominator;
  return 1;
}

std::int32_t VeST_GetTransport(CVeST* host, VeSTTransport* transport) noexcept {
  if (host == nullptr || transport == nullptr) return 0;
  // One query fills every field from the same answer, where the single getters above would each
  // ask the host again.
  const VstTimeInfo* info = host->getTimeInfo(kVstTempoValid | kVstTimeSigValid |
                                              kVstTransportPlaying | kVstTransportRecording |
                                              kVstPpqPosValid);
  if (info == nullptr) return 0;
  transport->tempo = info->tempo;
  transport->numerator = info->timeSigNumerator;
  transport->denominator = info->timeSigDenominator;
  transport->playing = (info->flags & kVstTransportPlaying) != 0 ? 1 : 0;
  transport->recording = (info->flags & kVstTransportRecording) != 0 ? 1 : 0;
  transport->ppqPos = info->ppqPos;
  return 1;
}

std::int32_t VeST_SetParameterAutomated(CVeST* host, std::int32_t index, double value) noexcept {
  // The host's parameters are floats, so the double is narrowed; the answer is 1 whenever there is
  // a host.
  return Set(host, [&](CVeST& h) { h.setParameterAutomated(index, static_cast<float>(value)); });
}

// Begin, edit and end reach the listener with the slider's parameter index, not the slider number.
std::int32_t VeST_BeginPanelEdit(CVeST* host, std::int32_t number) noexcept {
  return TellPanelEdit(host, number, [](PanelEditListener& l, int i) { l.PanelEditBegan(i); });
}

std::int32_t VeST_PanelEdit(CVeST* host, std::int32_t number) noexcept {
  return TellPanelEdit(host, number, [host](PanelEditListener& l, int i) {
    // Sends the parameter's value as the runtime holds it at this call.
    l.PanelEdited(i, host->runtime->GetParameter(i));
  });
}

std::int32_t VeST_EndPanelEdit(CVeST* host, std::int32_t number) noexcept {
  return TellPanelEdit(host, number, [](PanelEditListener& l, int i) { l.PanelEditEnded(i); });
}

// False without a host; otherwise the host's answer to updateDisplay.
bool VeST_UpdateDisplay(CVeST* host) noexcept { return host != nullptr && host->updateDisplay(); }

std::int32_t VeST_MasterIdle(CVeST* host) noexcept {
  return Set(host, [](CVeST& h) { h.masterIdle(); });
}

std::int32_t VeST_GetMasterVersion(CVeST* host) noexcept {
  return host == nullptr ? 0 : host->getMasterVersion();
}

std::int32_t VeST_GetCurrentUniqueId(CVeST* host) noexcept {
  return host == nullptr ? 0 : host->getCurrentUniqueId();
}

std::int32_t VeST_GetHostVendorVersion(CVeST* host) noexcept {
  return host == nullptr ? 0 : host->getHostVendorVersion();
}

std::int32_t VeST_GetHostLanguage(CVeST* host) noexcept {
  return host == nullptr ? 0 : host->getHostLanguage();
}

bool VeST_GetHostVendorString(CVeST* host, char* text) noexcept {
  return host != nullptr && text != nullptr && host->getHostVendorString(text);
}

bool VeST_GetHostProductString(CVeST* host, char* text) noexcept {
  return host != nullptr && text != nullptr && host->getHostProductString(text);
}

bool VeST_SendMidi(CVeST* host, std::int32_t deltaFrames, std::int32_t status, std::int32_t data1,
                   std::int32_t data2) noexcept {
  if (host == nullptr) return false;
  // Zero-initialised, so the fields not set below stay 0.
  VstMidiEvent event{};
  event.type = kVstMidiType;
  event.byteSize = sizeof(VstMidiEvent);
  event.deltaFrames = deltaFrames;
  // Each int keeps only its low 8 bits: a status of 144 goes out as the byte 0x90, and 400 would
  // also go out as 144.
  event.midiData[0] = static_cast<char>(status);
  event.midiData[1] = static_cast<char>(data1);
  event.midiData[2] = static_cast<char>(data2);
  return SendOneEvent(*host, &event);
}

bool VeST_SendSysEx(CVeST* host, std::int32_t deltaFrames, const unsigned char* bytes,
                    std::int32_t byteCount) noexcept {
  if (host == nullptr) return false;
  VstMidiSysexEvent event{};
  event.type = kVstSysExType;
  event.byteSize = sizeof(VstMidiSysexEvent);
  event.deltaFrames = deltaFrames;
  // The bytes are not copied; the event points into the caller's buffer, which must stay valid
  // until the host returns.
  event.dumpBytes = byteCount;
  event.sysexDump = const_cast<char*>(reinterpret_cast<const char*>(bytes));
  return SendOneEvent(*host, &event);
}

std::int32_t VeST_ReceiveMidi(CVeST* host, std::int32_t* deltaFrames, std::int32_t* status,
                              std::int32_t* data1, std::int32_t* data2) noexcept {
  if (host == nullptr) return 0;
  VstMidiEvent event{};
  const bool taken = host->ReadMidiEvent(event);
  auto put = [](std::int32_t* out, std::int32_t value) {
    if (out != nullptr) *out = value;
  };
  // Every non-null output is written even when nothing was read, then with 0; the return value
  // tells the two cases apart.
  put(deltaFrames, taken ? event.deltaFrames : 0);
  // The byte goes through unsigned char so values above 127 keep their size: a status byte 0x90
  // comes out as 144, not negative where char is signed.
  put(status, taken ? static_cast<unsigned char>(event.midiData[0]) : 0);
  put(data1, taken ? static_cast<unsigned char>(event.midiData[1]) : 0);
  put(data2, taken ? static_cast<unsigned char>(event.midiData[2]) : 0);
  return taken ? 1 : 0;
}
