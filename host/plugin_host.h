// SPDX-License-Identifier: GPL-3.0-or-later
// Loads a VST 2.4 plug-in from a shared library and drives it the way a DAW
// does: open, sample rate, block size, resume, parameters, process, suspend,
// close. Only the binary interface is known here, so any plug-in loads.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/host_error.h"
#include "plugin/vst/aeffect.h"

namespace vst3 {
class Module;
}

namespace host {

// The edits a plug-in told its host of: what a user did on its editor, as
// VST 2.4 reports it. Plug-ins call back on any thread, so each count is an
// atomic the calling thread adds to; the host reads them once the threads
// that may call have been joined or met it at a barrier.
struct ReportedEdits {
  std::atomic<std::int64_t> begins{0};   // audioMasterBeginEdit
  std::atomic<std::int64_t> values{0};   // audioMasterAutomate
  std::atomic<std::int64_t> ends{0};     // audioMasterEndEdit
  std::atomic<VstInt32> firstIndex{-1};  // the parameter of the first of them
};

// What the host tells a plug-in about the session through its callback.
struct HostSession {
  double sampleRate = 48000.0;
  VstInt32 blockSize = 512;
  // What audioMasterGetTime points to: set while the plug-in is stopped, or
  // between blocks by SetSampleRateWhileStarted.
  VstTimeInfo timeInfo{};
  ReportedEdits edits;
};

// The callback every plug-in gets: version 2400, a stopped transport at
// 120 bpm in 4/4, the host's name, the session's rate and block size, and 0
// for everything else; edits are counted into the instance's session.
VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr,
                       float opt) noexcept;

class Plugin {
 public:
  // Finds the plug-in (plugin_locator.h), loads the library, calls its
  // entry and opens the plug-in. Throws HostError for a missing file, a
  // Windows plug-in, a file that is not a VST 2.4 plug-in, or an entry that
  // returns no plug-in. A VST3 module (NAME.vst3, a bundle or its binary)
  // is loaded through a VST 2.4 view of its effect.
  explicit Plugin(const std::string& name);
  ~Plugin();
  Plugin(const Plugin&) = delete;
  Plugin& operator=(const Plugin&) = delete;

  const std::string& path() const { return path_; }  // where it was found
  const AEffect& effect() const { return *effect_; }
  // The VST3 module behind the VST 2.4 view, or null for a VST 2.4 plug-in.
  const vst3::Module* vst3Module() const { return vst3Module_.get(); }
  bool HasFlag(VstInt32 flag) const { return (effect_->flags & flag) != 0; }
  // The edits it has reported since it was made.
  const ReportedEdits& edits() const { return session_->edits; }

  VstIntPtr Dispatch(VstInt32 opcode, VstInt32 index = 0, VstIntPtr value = 0, void* ptr = nullptr,
                     float opt = 0.0f);

  std::string EffectName();
  std::string VendorString();
  std::string ProductString();
  std::string ProgramName();  // of the current program
  VstInt32 VendorVersion();
  VstInt32 VstVersion();
  VstIntPtr CanDo(const char* text);
  // Byte size of the state chunk (effGetChunk, bank), 0 when the plug-in
  // does not keep its programs as chunks.
  VstIntPtr ChunkSize();

  std::string ParameterName(VstInt32 index);
  std::string ParameterLabel(VstInt32 index);
  std::string ParameterDisplay(VstInt32 index);
  float Parameter(VstInt32 index);
  void SetParameter(VstInt32 index, float value);
  // Every parameter's normalised value, in order.
  std::vector<float> ParameterValues();
  // A copy of effGetChunk's bytes, which the plug-in owns only until its
  // next call: the current program's with `program`, else the bank's. Empty
  // when it gives none.
  std::vector<std::uint8_t> Chunk(bool program);

  // Sets the rate and block size and resumes, suspending a started plug-in
  // first; Stop suspends. The destructor stops a started plug-in before
  // closing it.
  void Start(double sampleRate, VstInt32 blockSize);
  void Stop();
  // Sets a new rate without suspending, as some hosts do with a started
  // plug-in; the callback answers with it from then on. Between blocks only,
  // on the thread that processes.
  void SetSampleRateWhileStarted(double sampleRate);

  void Process(float** inputs, float** outputs, VstInt32 frames);
  void Process(double** inputs, double** outputs, VstInt32 frames);

 private:
  std::string QueryString(VstInt32 opcode, VstInt32 index = 0);

  void LoadLibrary();
  void LoadVst3Module();

  std::string path_;
  void* library_ = nullptr;
  std::unique_ptr<vst3::Module> vst3Module_;
  AEffect* effect_ = nullptr;
  std::unique_ptr<HostSession> session_;
  bool started_ = false;
};

// Throws HostError when the plug-in cannot process 64-bit samples
// (doublePrecision) or 32-bit ones.
void CheckPrecision(const Plugin& plugin, bool doublePrecision);

}  // namespace host
