// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/plugin_host.h"

#include <dlfcn.h>
#include <sys/stat.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "host/vst3/module.h"
#include "host/vst3/vst2_shim.h"
#include "host/plugin_locator.h"

namespace host {
namespace {

// A stopped transport at the start of the song: 120 bpm, 4/4. Filled while
// the plug-in is stopped, so a plug-in reading it from several threads
// never sees it change.
void StopTransport(HostSession& session) {
  // The whole struct is reset first, so every position and field not set below is zero, which is
  // the start of the song. The flags declare only the position, tempo, bars and time signature
  // valid.
  VstTimeInfo& time = session.timeInfo;
  time = VstTimeInfo{};
  time.sampleRate = session.sampleRate;
  time.tempo = 120.0;
  time.timeSigNumerator = 4;
  time.timeSigDenominator = 4;
  time.flags = kVstPpqPosValid | kVstTempoValid | kVstBarsValid | kVstTimeSigValid;
}

constexpr const char* kHostName = "ZEFT host";

// The default session's transport is filled once, at construction, so the const kDefaultSession
// holds a stopped transport for callbacks that arrive before a descriptor carries its own session.
struct DefaultSession : HostSession {
  DefaultSession() { StopTransport(*this); }
};

const DefaultSession kDefaultSession;

// Plug-ins call back with their descriptor, whose `user` field holds the
// instance's session; it is read without a lock, since plug-ins call back
// from their audio thread. During the entry call the descriptor is not
// known yet, so a default session answers.
const HostSession& SessionOf(const AEffect* effect) {
  // effect is null during the entry call, and user stays null until the Plugin constructor stores
  // the session just before effOpen.
  if (effect == nullptr || effect->user == nullptr) return kDefaultSession;
  return *static_cast<const HostSession*>(effect->user);
}

// Counted on the thread that calls back; edits before the descriptor is
// known belong to no instance.
void CountEdit(AEffect* effect, VstInt32 opcode, VstInt32 index) {
  if (effect == nullptr || effect->user == nullptr) return;
  ReportedEdits& edits = static_cast<HostSession*>(effect->user)->edits;
  // compare_exchange stores index only while firstIndex still holds -1, so the first edit reported
  // is kept even when several threads report at once; later edits leave it unchanged.
  VstInt32 none = -1;
  edits.firstIndex.compare_exchange_strong(none, index, std::memory_order_relaxed);
  // audioMasterAutomate, a value change, counts into values; begin and end edits each have their
  // own counter. Relaxed order suffices because these are plain tallies that publish no other
  // data.
  std::atomic<std::int64_t>& count = opcode == audioMasterBeginEdit ? edits.begins
                                     : opcode == audioMasterEndEdit ? edits.ends
                                                                    : edits.values;
  count.fetch_add(1, std::memory_order_relaxed);
}

// Returns 1 after copying the name and its terminator into the plug-in's buffer, or 0 when no
// buffer was given.
VstIntPtr CopyHostName(void* ptr) {
  if (ptr == nullptr) return 0;
  std::strcpy(static_cast<char*>(ptr), kHostName);
  return 1;
}

// The part of a dlerror() text after the file name it starts with.
std::string LoaderReason(const std::string& path) {
  // dlerror reports and clears the most recent loader error, so it must run before any other dl
  // call; LoadLibrary calls it straight after the failed dlopen.
  const char* error = dlerror();
  std::string reason = error != nullptr ? error : "unknown loader error";
  const std::string prefix = path + ": ";
  // rfind with position 0 is a starts-with test, turning "PATH: reason" into "reason".
  if (reason.rfind(prefix, 0) == 0) reason.erase(0, prefix.size());
  return reason;
}

void CheckIsFile(const std::string& path) {
  struct stat info {};
  if (stat(path.c_str(), &info) != 0) throw HostError(path + ": " + std::strerror(errno));
  // A folder passes stat, so it is caught here with its own message instead of a loader error.
  if (S_ISDIR(info.st_mode)) throw HostError(path + ": is a folder, not a plug-in");
}

// Windows executables and libraries begin with "MZ"; dlopen would only
// call one an invalid ELF header.
void CheckNotWindows(const std::string& path) {
  std::array<char, 2> magic{};
  std::FILE* file = std::fopen(path.c_str(), "rb");
  // A file that cannot be opened, or is shorter than two bytes, passes this check and is left for
  // dlopen to report.
  if (file == nullptr) return;
  const bool read = std::fread(magic.data(), 1, magic.size(), file) == magic.size();
  std::fclose(file);
  if (read && magic[0] == 'M' && magic[1] == 'Z') {
    throw HostError(path + " is a Windows plug-in; this zeft-host loads Linux plug-ins");
  }
}

// Plug-ins are opened and closed one at a time, as hosts do on their main
// thread; some rely on it. Processing runs in parallel.
std::mutex openingAndClosing;

using EntryProc = AEffect* (*)(audioMasterCallback);

EntryProc FindEntry(void* library) {
  // VSTPluginMain is tried before main, and the first one exported is used.
  for (const char* name : {"VSTPluginMain", "main"}) {
    if (void* symbol = dlsym(library, name)) return reinterpret_cast<EntryProc>(symbol);
  }
  return nullptr;
}

}  // namespace

VstIntPtr HostCallback(AEffect* effect, VstInt32 opcode, VstInt32 index, VstIntPtr, void* ptr,
                       float) noexcept {
  // Opcodes not listed here get 0.
  switch (opcode) {
    case audioMasterBeginEdit:
    case audioMasterAutomate:
    case audioMasterEndEdit:
      CountEdit(effect, opcode, index);
      return 0;
    case audioMasterVersion:
      return kVstVersion;
    case audioMasterGetTime:
      // The pointer handed out stays valid while the session lives: each instance's session is
      // owned by its Plugin, and the default session is static.
      return reinterpret_cast<VstIntPtr>(&SessionOf(effect).timeInfo);
    case audioMasterGetSampleRate:
      // The sample rate is truncated to a whole number here.
      return static_cast<VstIntPtr>(SessionOf(effect).sampleRate);
    case audioMasterGetBlockSize:
      return SessionOf(effect).blockSize;
    case audioMasterGetVendorString:
    case audioMasterGetProductString:
      return CopyHostName(ptr);
    default:
      return 0;
  }
}

Plugin::Plugin(const std::string& name)
    : path_(LocatePlugin(name)), session_(std::make_unique<HostSession>()) {
  // Loading, the entry call and effOpen all run under the global lock.
  const std::lock_guard lock(openingAndClosing);
  if (vst3::IsModulePath(path_)) {
    LoadVst3Module();
  } else {
    LoadLibrary();
  }
  // The transport and the user pointer are set before effOpen, so callbacks made during open
  // already see this instance's session rather than the default.
  StopTransport(*session_);
  effect_->user = session_.get();
  Dispatch(effOpen);
}

void Plugin::LoadLibrary() {
  const std::string& path = path_;
  CheckIsFile(path);
  CheckNotWindows(path);
  // RTLD_NOW resolves every symbol at load, so unresolved ones fail here. RTLD_LOCAL keeps the
  // plug-in's symbols from resolving other libraries' references.
  library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library_ == nullptr) {
    throw HostError(path + " is not a VST 2.4 plug-in: " + LoaderReason(path));
  }
  const EntryProc entry = FindEntry(library_);
  if (entry == nullptr) {
    // The constructor is about to throw, so the destructor will not run; each failure path
    // therefore closes the library itself.
    dlclose(library_);
    throw HostError(path + " is not a VST 2.4 plug-in: it exports neither VSTPluginMain nor main");
  }
  effect_ = entry(&HostCallback);
  if (effect_ == nullptr || effect_->magic != kEffectMagic) {
    const bool null = effect_ == nullptr;
    dlclose(library_);
    throw HostError(null ? path + ": the plug-in's entry returned no plug-in"
                         : path + " is not a VST 2.4 plug-in: its descriptor lacks the VST magic");
  }
}

void Plugin::LoadVst3Module() {
  std::error_code error;
  // A missing bundle gets ENOENT's text, so it reads like the missing-file error of the VST 2.4
  // path.
  if (!std::filesystem::exists(path_, error)) throw HostError(path_ + ": " + std::strerror(ENOENT));
  try {
    vst3Module_ = std::make_unique<vst3::Module>(path_);
    effect_ = vst3::CreateVst2Shim(*vst3Module_, &HostCallback);
  } catch (const vst3::ModuleError& failure) {
    // The module is released before rethrowing, and callers only ever see HostError.
    vst3Module_.reset();
    throw HostError(std::string(failure.what()));
  }
}

Plugin::~Plugin() {
  // A started plug-in is suspended before effClose, and closing runs under the same lock as
  // opening.
  if (started_) Stop();
  const std::lock_guard lock(openingAndClosing);
  Dispatch(effClose);
  if (library_ != nullptr) dlclose(library_);
}

VstIntPtr Plugin::Dispatch(VstInt32 opcode, VstInt32 index, VstIntPtr value, void* ptr, float opt) {
  return effect_->dispatcher(effect_, opcode, index, value, ptr, opt);
}

std::string Plugin::QueryString(VstInt32 opcode, VstInt32 index) {
  // Far larger than any VST 2.4 text limit: plug-ins often write past them.
  std::array<char, 512> text{};
  // The buffer starts zero-filled, so a plug-in that writes nothing yields an empty string.
  Dispatch(opcode, index, 0, text.data());
  // Forcing the last byte to a terminator keeps the string bounded even if the plug-in fills the
  // whole buffer.
  text.back() = '\0';
  return text.data();
}

std::string Plugin::EffectName() { return QueryString(effGetEffectName); }
std::string Plugin::VendorString() { return QueryString(effGetVendorString); }
std::string Plugin::ProductString() { return QueryString(effGetProductString); }
std::string Plugin::ProgramName() { return QueryString(effGetProgramName); }
VstInt32 Plugin::VendorVersion() { return static_cast<VstInt32>(Dispatch(effGetVendorVersion)); }
VstInt32 Plugin::VstVersion() { return static_cast<VstInt32>(Dispatch(effGetVstVersion)); }

VstIntPtr Plugin::CanDo(const char* text) {
  return Dispatch(effCanDo, 0, 0, const_cast<char*>(text));
}

VstIntPtr Plugin::ChunkSize() {
  // Without the chunk flag the plug-in is not asked at all. When it is asked, index 0 makes this
  // the same request as Chunk(false).
  if (!HasFlag(effFlagsProgramChunks)) return 0;
  void* data = nullptr;
  return Dispatch(effGetChunk, 0, 0, &data);
}

std::string Plugin::ParameterName(VstInt32 index) { return QueryString(effGetParamName, index); }
std::string Plugin::ParameterLabel(VstInt32 index) { return QueryString(effGetParamLabel, index); }
std::string Plugin::ParameterDisplay(VstInt32 index) {
  return QueryString(effGetParamDisplay, index);
}

float Plugin::Parameter(VstInt32 index) { return effect_->getParameter(effect_, index); }

void Plugin::SetParameter(VstInt32 index, float value) {
  effect_->setParameter(effect_, index, value);
}

std::vector<float> Plugin::ParameterValues() {
  std::vector<float> values;
  for (VstInt32 i = 0; i < effect_->numParams; ++i) values.push_back(Parameter(i));
  return values;
}

std::vector<std::uint8_t> Plugin::Chunk(bool program) {
  void* data = nullptr;
  const VstIntPtr size = Dispatch(effGetChunk, program ? 1 : 0, 0, &data);
  // The returned memory stays the plug-in's; its bytes are copied into the vector.
  if (size <= 0 || data == nullptr) return {};
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  return {bytes, bytes + size};
}

void Plugin::Start(double sampleRate, VstInt32 blockSize) {
  // Hosts change the rate and block size of a suspended plug-in only.
  if (started_) Stop();
  session_->sampleRate = sampleRate;
  session_->blockSize = blockSize;
  // Refilling the transport copies the new sample rate into timeInfo. The order that follows is
  // rate, then block size, then effMainsChanged with 1 to resume.
  StopTransport(*session_);
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
  Dispatch(effSetBlockSize, 0, blockSize);
  Dispatch(effMainsChanged, 0, 1);
  started_ = true;
}

void Plugin::Stop() {
  Dispatch(effMainsChanged, 0, 0);
  started_ = false;
}

void Plugin::SetSampleRateWhileStarted(double sampleRate) {
  // Unlike Start, this neither suspends nor refills the transport: it updates the session rate and
  // the copy in timeInfo, then informs the plug-in.
  session_->sampleRate = sampleRate;
  session_->timeInfo.sampleRate = sampleRate;
  Dispatch(effSetSampleRate, 0, 0, nullptr, static_cast<float>(sampleRate));
}

void Plugin::Process(float** inputs, float** outputs, VstInt32 frames) {
  effect_->processReplacing(effect_, inputs, outputs, frames);
}

void Plugin::Process(double** inputs, double** outputs, VstInt32 frames) {
  effect_->processDoubleReplacing(effect_, inputs, outputs, frames);
}

void CheckPrecision(const Plugin& plugin, bool doublePrecision) {
  // Throws unless the plug-in's flag for the asked precision is set. For example, doublePrecision
  // without effFlagsCanDoubleReplacing gives "cannot process 64-bit samples".
  if (plugin.HasFlag(doublePrecision ? effFlagsCanDoubleReplacing : effFlagsCanReplacing)) return;
  throw HostError(plugin.path() + " cannot process " + (doublePrecision ? "64-bit" : "32-bit") +
                  " samples");
}

}  // namespace host
