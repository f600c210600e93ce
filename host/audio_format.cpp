// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/audio_format.h"

#include <sndfile.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <vector>

#include "host/host_error.h"
#include "host/output_file.h"

namespace host {
namespace {

// Floating point and lossy codecs carry more than any integer format.
constexpr int kFloatingBits = 64;
// Companded and ADPCM codecs decode to 16-bit samples.
constexpr int kDecodedBits = 16;

// The rate and channels the list of writable extensions is checked with.
constexpr int kListedRate = 48000;
// A type counts as writable when its encoder takes this common rate and channel count.
constexpr int kListedChannels = 2;

// Each byte goes through unsigned char, so bytes above 127 are valid arguments to tolower.
std::string Lowercase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Names libsndfile's list of containers lacks, and the codec a name implies.
struct ExtensionAlias {
  const char* extension;
  int format;
};

// These entries come first in Extensions, so they win over any library entry with the same
// extension; "ogg" therefore means Vorbis.
constexpr ExtensionAlias kAliases[] = {
    {"aif", SF_FORMAT_AIFF},
    {"ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"oga", SF_FORMAT_OGG | SF_FORMAT_VORBIS},
    {"opus", SF_FORMAT_OGG | SF_FORMAT_OPUS},
    {"mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III},
};

// Asks the library for the length of one of its format lists; the count stays 0 if the command
// does nothing.
int Count(int command) {
  int count = 0;
  sf_command(nullptr, command, &count, sizeof count);
  return count;
}

// info.format carries the index in, and the library overwrites it with that entry's format bits.
SF_FORMAT_INFO Entry(int command, int index) {
  SF_FORMAT_INFO info{};
  info.format = index;
  sf_command(nullptr, command, &info, sizeof info);
  return info;
}

// Every extension with the container (and codec) it names; the first of
// several containers that share an extension wins, as libsndfile lists them.
std::vector<ExtensionAlias> Extensions() {
  // The aliases go first, then the library's containers in its own order; an extension already
  // listed is skipped.
  std::vector<ExtensionAlias> list(std::begin(kAliases), std::end(kAliases));
  for (int i = 0; i < Count(SFC_GET_FORMAT_MAJOR_COUNT); ++i) {
    const SF_FORMAT_INFO info = Entry(SFC_GET_FORMAT_MAJOR, i);
    if (info.extension == nullptr) continue;
    const bool known = std::any_of(list.begin(), list.end(), [&](const ExtensionAlias& entry) {
      return info.extension == std::string(entry.extension);
    });
    if (!known) list.push_back({info.extension, info.format});
  }
  return list;
}

// Writes nowhere: the encoder is opened and closed to see whether it takes
// a format, without a file.
struct NullFile {
  // Only offsets are tracked; the bytes written are discarded.
  sf_count_t position = 0;
  sf_count_t length = 0;
};

NullFile& Of(void* file) { return *static_cast<NullFile*>(file); }

SF_VIRTUAL_IO NullIo() {
  SF_VIRTUAL_IO io{};
  // The lambdas capture nothing, so they convert to the plain function pointers that SF_VIRTUAL_IO
  // holds.
  io.get_filelen = [](void* file) { return Of(file).length; };
  io.seek = [](sf_count_t offset, int whence, void* file) {
    NullFile& null = Of(file);
    // Any whence other than SEEK_SET or SEEK_CUR counts from the end: with a length of 44, an
    // offset of -4 gives position 40.
    null.position = whence == SEEK_SET   ? offset
                    : whence == SEEK_CUR ? null.position + offset
                                         : null.length + offset;
    return null.position;
  };
  // Reads always return nothing, so an encoder that reads back its own header gets no data.
  io.read = [](void*, sf_count_t, void*) { return sf_count_t{0}; };
  // Every write reports all of its bytes as written and extends the length when it passes the end,
  // so the encoder never sees a short write.
  io.write = [](const void*, sf_count_t count, void* file) {
    NullFile& null = Of(file);
    null.position += count;
    null.length = std::max(null.length, null.position);
    return count;
  };
  io.tell = [](void* file) { return Of(file).position; };
  return io;
}

// libsndfile's reason, without its trailing full stop, or empty when the
// encoder takes the format.
std::string EncoderRefusal(const AudioFormat& format, double quality) {
  // Its resource fork goes to a second file, "._" and the name, in the
  // current folder, whatever the output: not something to write by accident.
  if ((format.format & SF_FORMAT_TYPEMASK) == SF_FORMAT_SD2) {
    return "zeft-host does not write Sound Designer II files";
  }
  SF_INFO info{};
  info.samplerate = format.sampleRate;
  info.channels = format.channels;
  info.format = format.format;
  // sf_format_check refuses impossible combinations before any encoder is opened.
  if (sf_format_check(&info) != SF_TRUE) return "the library does not write this combination";
  NullFile null;
  SF_VIRTUAL_IO io = NullIo();
  // Opening for writing runs the encoder's setup, and that is where a rate or channel count it
  // cannot encode is refused.
  SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &null);
  if (file == nullptr) {
    std::string reason = sf_strerror(nullptr);
    while (!reason.empty() && (reason.back() == '.' || reason.back() == '\n')) reason.pop_back();
    // substr(8) drops the eight characters of "Error : ".
    return reason.rfind("Error : ", 0) == 0 ? reason.substr(8) : reason;
  }
  double level = CompressionLevel(format.format, quality);
  // The compression command is tried only for a non-negative quality, so a format with no such
  // setting passes when none is asked for.
  const bool refused = quality >= 0.0 &&
                       sf_command(file, SFC_SET_COMPRESSION_LEVEL, &level, sizeof level) != SF_TRUE;
  // The virtual file is closed on both outcomes, so no encoder handle outlives the check.
  sf_close(file);
  return refused ? "the library takes no quality setting for it" : "";
}

// A quality of -1 checks the format without any compression setting.
bool CanWrite(int format, int channels, int sampleRate) {
  return EncoderRefusal({sampleRate, channels, format}, -1.0).empty();
}

// Subtypes stored sample by sample without coding.
bool IsPlain(int subtype) {
  switch (subtype) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
      return true;
    default:
      return false;
  }
}

// The plain PCM or float that holds what a codec decodes to.
int PlainEquivalent(int subtype) {
  // Traced through ResolutionBits: DPCM_8 (8) gives PCM_S8, a companded codec (16) gives PCM_16,
  // ALAC_20 (20) and Vorbis (64) give PCM_24. Float and double are plain and return unchanged.
  if (IsPlain(subtype)) return subtype;
  switch (ResolutionBits(subtype)) {
    case 8:
      return SF_FORMAT_PCM_S8;
    case 16:
      return SF_FORMAT_PCM_16;
    case 32:
      return SF_FORMAT_PCM_32;
    default:
      return SF_FORMAT_PCM_24;  // 20 and 24 bits, and lossy codecs
  }
}

// Codecs to try in a container: the one a name implies, else every one.
std::vector<int> Codecs(int format) {
  // {0} means the format is tried as it stands, with the codec already in its bits.
  if ((format & SF_FORMAT_SUBMASK) != 0) return {0};
  std::vector<int> codecs;
  // The library's subtype list covers all containers; CanWrite sorts out which subtypes this
  // container takes.
  for (int i = 0; i < Count(SFC_GET_FORMAT_SUBTYPE_COUNT); ++i) {
    codecs.push_back(Entry(SFC_GET_FORMAT_SUBTYPE, i).format);
  }
  return codecs;
}

// Whether zeft-host writes a type at all (a given rate may still be refused).
bool Writable(int format) {
  const std::vector<int> codecs = Codecs(format);
  return std::any_of(codecs.begin(), codecs.end(), [&](int codec) {
    // Only 48000 Hz stereo is checked, so a listed type may still refuse another rate;
    // OutputFormat checks the real one.
    return CanWrite(format | codec, kListedChannels, kListedRate);
  });
}

// Builds a sorted, space-separated list such as ".flac .wav" for the unknown-type message.
std::string WritableExtensions() {
  std::vector<std::string> names;
  for (const ExtensionAlias& entry : Extensions()) {
    if (Writable(entry.format)) names.push_back(std::string(".") + entry.extension);
  }
  std::sort(names.begin(), names.end());
  std::string list;
  for (const std::string& name : names) list += (list.empty() ? "" : " ") + name;
  return list;
}

// The container (and codec, for a lossy type) an output asks for.
int RequestedType(const AudioFormat& input, const OutputChoice& choice) {
  std::string extension = choice.type;
  // An explicit type overrides the path, and "-" has no extension to read.
  if (extension.empty() && !IsStandardStream(choice.path)) {
    extension = std::filesystem::path(choice.path).extension().string();
  }
  // The type may be given as "flac" or ".flac".
  if (!extension.empty() && extension[0] == '.') extension.erase(0, 1);
  if (extension.empty()) {
    // With no extension, standard output gets WAV, while a file keeps the input's container.
    return IsStandardStream(choice.path) ? SF_FORMAT_WAV : input.format & SF_FORMAT_TYPEMASK;
  }
  for (const ExtensionAlias& entry : Extensions()) {
    // Matching is done on the lowercased extension, so ".WAV" works; the first writable entry with
    // that extension wins.
    if (Lowercase(extension) == entry.extension && Writable(entry.format)) return entry.format;
  }
  throw HostError(choice.path + ": zeft-host cannot write ." + extension + " files (it writes " +
                  WritableExtensions() + "; --type names one)");
}

struct SampleFormatName {
  const char* name;
  int subtype;
};

constexpr SampleFormatName kSampleFormats[] = {
    {"pcm16", SF_FORMAT_PCM_16}, {"pcm24", SF_FORMAT_PCM_24},  {"pcm32", SF_FORMAT_PCM_32},
    {"float", SF_FORMAT_FLOAT},  {"double", SF_FORMAT_DOUBLE},
};

}  // namespace

AudioFormat OutputFormat(const AudioFormat& input, const OutputChoice& choice, int channels) {
  const int requested = RequestedType(input, choice);
  const int container = requested & SF_FORMAT_TYPEMASK;
  const int codec = requested & SF_FORMAT_SUBMASK;
  const int inputContainer = input.format & SF_FORMAT_TYPEMASK;
  const int inputSubtype = input.format & SF_FORMAT_SUBMASK;
  // The byte order is carried over only within the same container; 0 leaves it to the container's
  // default.
  const int byteOrder = container == inputContainer ? input.format & SF_FORMAT_ENDMASK : 0;
  AudioFormat output{input.sampleRate, channels, 0};
  // A named sample format or a codec implied by the type yields exactly one candidate: it is
  // checked once and never replaced by a fallback.
  if (choice.sampleFormat != 0 || codec != 0) {
    // For example, a .opus output asked to hold pcm24 has the Opus codec and PCM_24 disagreeing,
    // so this throws.
    if (choice.sampleFormat != 0 && codec != 0 && choice.sampleFormat != codec) {
      throw HostError(choice.path + ": " + DescribeFormat(requested) +
                      " files cannot hold that sample format");
    }
    // When both are given they are equal by now, so the codec is preferred only when the sample
    // format is 0.
    output.format = container | (codec != 0 ? codec : choice.sampleFormat) | byteOrder;
    const std::string refusal = EncoderRefusal(output, -1.0);
    if (!refusal.empty()) {
      throw HostError(choice.path + ": cannot write " + DescribeFormat(output.format) + " at " +
                      std::to_string(input.sampleRate) + " Hz: " + refusal);
    }
    return output;
  }
  std::vector<int> candidates;
  // The input's subtype is tried first when it is plain or the container is unchanged: FLAC 24-bit
  // to FLAC keeps its subtype, but ALAC going into WAV starts from PCM_24.
  if (IsPlain(inputSubtype) || container == inputContainer) candidates.push_back(inputSubtype);
  // Fallbacks are tried in this order. A repeat of an earlier candidate only costs a second check.
  for (const int subtype : {PlainEquivalent(inputSubtype), int{SF_FORMAT_PCM_24},
                            int{SF_FORMAT_FLOAT}, int{SF_FORMAT_PCM_16}}) {
    candidates.push_back(subtype);
  }
  // Finally every subtype the library knows is tried, so a container with a single codec of its
  // own still finds it.
  for (const int codec : Codecs(container)) candidates.push_back(codec);
  for (const int subtype : candidates) {
    output.format = container | subtype | byteOrder;
    // Each candidate is checked at the real channel count and rate, not the listing pair.
    if (CanWrite(output.format, channels, input.sampleRate)) return output;
  }
  throw HostError(choice.path + ": libsndfile cannot write " + DescribeFormat(container) +
                  " with " + std::to_string(channels) + " channels at " +
                  std::to_string(input.sampleRate) + " Hz");
}

// The list of names is built only to appear in the error; matching ignores case.
int SampleFormatByName(const std::string& name) {
  std::string names;
  for (const SampleFormatName& entry : kSampleFormats) {
    if (Lowercase(name) == entry.name) return entry.subtype;
    names += (names.empty() ? "" : ", ") + std::string(entry.name);
  }
  throw HostError("unknown sample format '" + name + "' (choose " + names + ")");
}

// The MP3 encoder's VBR scale ends just short of the library's level 1 (its
// quality 10): it takes up to 9.999, and refuses 10 itself.
constexpr double kLargestMpegLevel = 0.9999;

// A quality of 1 gives level 0 (best) and 0 gives level 1. For MPEG the level is scaled, so a
// quality of 0 gives 0.9999 instead of 1.
double CompressionLevel(int format, double quality) {
  const double level = 1.0 - quality;
  return (format & SF_FORMAT_TYPEMASK) == SF_FORMAT_MPEG ? level * kLargestMpegLevel : level;
}

bool IsLossy(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_VORBIS:
    case SF_FORMAT_OPUS:
    case SF_FORMAT_MPEG_LAYER_I:
    case SF_FORMAT_MPEG_LAYER_II:
    case SF_FORMAT_MPEG_LAYER_III:
      return true;
    default:
      return false;
  }
}

// ALAC widths are counted alongside PCM, because these samples are handed over as integers and
// rounded here.
int IntegerBits(int format) {
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
      return 8;
    case SF_FORMAT_PCM_16:
    case SF_FORMAT_ALAC_16:
      return 16;
    case SF_FORMAT_ALAC_20:
      return 20;
    case SF_FORMAT_PCM_24:
    case SF_FORMAT_ALAC_24:
      return 24;
    case SF_FORMAT_PCM_32:
    case SF_FORMAT_ALAC_32:
      return 32;
    default:
      return 0;
  }
}

// For example: DWVW_24 gives 24, a companded codec gives 16, and Vorbis gives 64.
int ResolutionBits(int format) {
  if (const int bits = IntegerBits(format)) return bits;
  switch (format & SF_FORMAT_SUBMASK) {
    case SF_FORMAT_DPCM_8:
      return 8;
    case SF_FORMAT_DWVW_24:
      return 24;
    case SF_FORMAT_FLOAT:
    case SF_FORMAT_DOUBLE:
      return kFloatingBits;
    default:
      return IsLossy(format) ? kFloatingBits : kDecodedBits;
  }
}

std::string DescribeFormat(int format) {
  std::string text;
  // Container first, then codec; a zero part is skipped, so a bare container yields a single name.
  for (const int part : {format & SF_FORMAT_TYPEMASK, format & SF_FORMAT_SUBMASK}) {
    if (part == 0) continue;
    SF_FORMAT_INFO info{};
    info.format = part;
    // A part the library cannot describe is skipped instead of leaving a gap in the text.
    if (sf_command(nullptr, SFC_GET_FORMAT_INFO, &info, sizeof info) != 0) continue;
    text += (text.empty() ? "" : ", ") + std::string(info.name);
  }
  return text;
}

// Unlike OutputFormat's checks, this one includes the quality setting, so a codec that refuses the
// compression command is caught here.
void CheckEncoder(const AudioFormat& format, double quality, const std::string& name) {
  const std::string refusal = EncoderRefusal(format, quality);
  if (refusal.empty()) return;
  throw HostError(name + ": cannot write " + DescribeFormat(format.format) + " at " +
                  std::to_string(format.sampleRate) + " Hz: " + refusal);
}

}  // namespace host
