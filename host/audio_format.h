// SPDX-License-Identifier: GPL-3.0-or-later
// Audio file formats as libsndfile knows them: which container and codec a
// file name asks for, what an output is written as, and what the sample
// formats hold. Formats are SF_FORMAT_* bits: container, codec (the
// "subtype") and byte order.
#pragma once

#include <string>

namespace host {

struct AudioFormat {
  int sampleRate = 0;
  int channels = 0;
  int format = 0;  // container, sample format and byte order, as SF_FORMAT_* bits
};

// What the user asked the output to be.
struct OutputChoice {
  std::string path;      // its extension names the file type; "-" is standard output
  std::string type;      // an extension that overrides the path's, or empty
  int sampleFormat = 0;  // an SF_FORMAT_* subtype, or 0 to choose one
};

// The format to write: the container and codec the type or the path's
// extension names (the input's container when neither names one, WAV for
// standard output); the given sample format, else the input's where the
// container holds it and it is plain PCM or float (or the container is the
// input's), else the plain PCM of the input's resolution. Checked with the
// library's encoder at the input's rate, so whatever it returns can be
// written. Throws HostError naming the extensions zeft-host can write when
// the type is unknown.
AudioFormat OutputFormat(const AudioFormat& input, const OutputChoice& choice, int channels);

// The SF_FORMAT_* subtype for a name such as "pcm24" or "float"; throws.
int SampleFormatByName(const std::string& name);

// Vorbis, Opus and MPEG: codecs that take a quality setting.
bool IsLossy(int format);

// libsndfile's compression level for a quality of 0 (smallest) to 1 (best),
// over the whole range each codec takes.
double CompressionLevel(int format, double quality);

// Bits of the integer samples a codec stores, for rounding and dither: 8 to
// 32; 0 for floating point and the codecs libsndfile converts itself.
int IntegerBits(int format);

// Integer samples this narrow lose audible resolution to plain rounding, so
// they get dither where the samples lie between their steps.
inline constexpr int kMaxDitheredBits = 16;

// The resolution a codec's samples carry, in bits, for choosing the plain
// format that holds them: that of its integers, 16 for the companded and
// ADPCM codecs, and more than any integer format (64) for floating point
// and lossy codecs.
int ResolutionBits(int format);

// "FLAC, 24-bit PCM": the container and codec in words.
std::string DescribeFormat(int format);

// Opens the library's encoder on nothing, with the quality set if it is
// not negative; throws HostError with the library's reason when it refuses.
void CheckEncoder(const AudioFormat& format, double quality, const std::string& name);

}  // namespace host
