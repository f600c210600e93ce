// SPDX-License-Identifier: GPL-3.0-or-later
// Host services that do not draw: flat functions taking the plug-in object
// (the runtime's host handle) first. A null handle gives the neutral result
// (0, 0.0 or null) and touches nothing, so effect code runs before the
// handle is set.
#pragma once

#include <cstdint>

#include "plugin/vst/aeffect.h"

class CVeST;
class TQuon;

AEffect* VeST_GetEffect(CVeST* host) noexcept;
TQuon* VeST_GetRuntime(CVeST* host) noexcept;
std::int32_t VeST_GetNumInputs(CVeST* host) noexcept;
std::int32_t VeST_GetNumOutputs(CVeST* host) noexcept;
std::int32_t VeST_SetNumInputs(CVeST* host, std::int32_t count) noexcept;
std::int32_t VeST_SetNumOutputs(CVeST* host, std::int32_t count) noexcept;
std::int32_t VeST_SetUniqueID(CVeST* host, std::int32_t id) noexcept;
std::int32_t VeST_SetProgramsAreChunks(CVeST* host, bool flag) noexcept;
std::int32_t VeST_SetIsSynth(CVeST* host, bool flag) noexcept;
std::int32_t VeST_SetInitialDelay(CVeST* host, std::int32_t samples) noexcept;
float VeST_GetSampleRate(CVeST* host) noexcept;
std::int32_t VeST_GetBlockSize(CVeST* host) noexcept;

// Transport: each asks the host once; 0 when it gives no time information.
double VeST_GetTempo(CVeST* host) noexcept;
std::int32_t VeST_IsPlaying(CVeST* host) noexcept;
std::int32_t VeST_IsRecording(CVeST* host) noexcept;
double VeST_GetPpqPos(CVeST* host) noexcept;
double VeST_GetBarStartPos(CVeST* host) noexcept;
std::int32_t VeST_GetTimeSignature(CVeST* host, double* tempo, double* numerator,
                                   double* denominator) noexcept;

// What the time signature, playing, recording and position services give,
// in one question to the host: a block asks for all of them, and each
// question costs a call through the host.
struct VeSTTransport {
  double tempo = 0.0, numerator = 0.0, denominator = 0.0;
  std::int32_t playing = 0, recording = 0;
  double ppqPos = 0.0;
};
// 1 with the host's answer in transport; 0, changing nothing, when it gives
// no time information.
std::int32_t VeST_GetTransport(CVeST* host, VeSTTransport* transport) noexcept;

std::int32_t VeST_SetParameterAutomated(CVeST* host, std::int32_t index, double value) noexcept;
bool VeST_UpdateDisplay(CVeST* host) noexcept;

// The panel's gestures on slider `number` (plugin/panel_edits.h): told to a
// format adapter's listener, never to a VST 2.4 host. 1 when told.
// VeST_PanelEdit tells the slider's value as it is now.
std::int32_t VeST_BeginPanelEdit(CVeST* host, std::int32_t number) noexcept;
std::int32_t VeST_PanelEdit(CVeST* host, std::int32_t number) noexcept;
std::int32_t VeST_EndPanelEdit(CVeST* host, std::int32_t number) noexcept;
std::int32_t VeST_MasterIdle(CVeST* host) noexcept;

std::int32_t VeST_GetMasterVersion(CVeST* host) noexcept;
std::int32_t VeST_GetCurrentUniqueId(CVeST* host) noexcept;
std::int32_t VeST_GetHostVendorVersion(CVeST* host) noexcept;
std::int32_t VeST_GetHostLanguage(CVeST* host) noexcept;
bool VeST_GetHostVendorString(CVeST* host, char* text) noexcept;
bool VeST_GetHostProductString(CVeST* host, char* text) noexcept;

bool VeST_SendMidi(CVeST* host, std::int32_t deltaFrames, std::int32_t status, std::int32_t data1,
                   std::int32_t data2) noexcept;
bool VeST_SendSysEx(CVeST* host, std::int32_t deltaFrames, const unsigned char* bytes,
                    std::int32_t byteCount) noexcept;
std::int32_t VeST_ReceiveMidi(CVeST* host, std::int32_t* deltaFrames, std::int32_t* status,
                              std::int32_t* data1, std::int32_t* data2) noexcept;
