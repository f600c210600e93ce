// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/preset_file.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "host/host_error.h"

namespace host {
namespace {

// The first character goes in the most significant byte, so writing the result big-endian puts the
// characters in the file in reading order.
constexpr VstInt32 FourCc(const char (&text)[5]) {
  return static_cast<VstInt32>((static_cast<std::uint32_t>(text[0]) << 24) |
                               (static_cast<std::uint32_t>(text[1]) << 16) |
                               (static_cast<std::uint32_t>(text[2]) << 8) |
                               static_cast<std::uint32_t>(text[3]));
}

constexpr VstInt32 kFileMagic = FourCc("CcnK");
constexpr VstInt32 kParameterProgram = FourCc("FxCk");
constexpr VstInt32 kChunkProgram = FourCc("FPCh");
constexpr VstInt32 kParameterBank = FourCc("FxBk");
constexpr VstInt32 kChunkBank = FourCc("FBCh");
constexpr VstInt32 kProgramVersion = 1;
constexpr VstInt32 kBankVersion = 2;  // the version that records the current program
constexpr std::size_t kNameSize = 28;
constexpr std::size_t kBankReserved = 124;
// A part's size field occupies bytes 4 to 8, after its 'CcnK'.
constexpr std::size_t kSizeFieldOffset = 4;
constexpr std::size_t kSizeFieldEnd = 8;

// A writer holds one part. BeginPart must come first, and FinishPart last, since FinishPart
// patches the size at byte 4 and moves the bytes out.
class BigEndianWriter {
 public:
  void Int(VstInt32 value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) bytes_.push_back((bits >> shift) & 0xFF);
  }
  void Float(float value) { Int(std::bit_cast<VstInt32>(value)); }
  void Name(const std::string& name) {
    // At most 27 characters are kept, so at least one zero ends the 28-byte field. A 30-character
    // name keeps 27 and gets 1 zero.
    const std::size_t kept = std::min(name.size(), kNameSize - 1);
    bytes_.insert(bytes_.end(), name.begin(), name.begin() + static_cast<std::ptrdiff_t>(kept));
    Zeros(kNameSize - kept);
  }
  void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
  void Bytes(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
  }
  // Every part of the file begins with 'CcnK' and the byte count after its
  // own size field.
  void BeginPart(VstInt32 magic) {
    Int(kFileMagic);
    // This is the size placeholder that FinishPart fills in.
    Int(0);
    Int(magic);
  }
  std::vector<std::uint8_t> FinishPart() {
    BigEndianWriter size;
    // The size counts the bytes after the size field. A parameter program with 4 values is 56
    // header bytes plus 16, 72 in all, so its size is 64.
    size.Int(static_cast<VstInt32>(bytes_.size() - kSizeFieldEnd));
    // The size is encoded big-endian by a temporary writer and copied over the placeholder.
    std::memcpy(&bytes_[kSizeFieldOffset], size.bytes_.data(), size.bytes_.size());
    return std::move(bytes_);
  }

 private:
  std::vector<std::uint8_t> bytes_;
};

// A reader walks a byte span from the front. Every read goes through Bytes, which throws before
// reading past the end.
class BigEndianReader {
 public:
  BigEndianReader(std::span<const std::uint8_t> bytes, const std::string& path)
      : bytes_(bytes), path_(path) {}

  VstInt32 Int() {
    const std::span<const std::uint8_t> bytes = Bytes(4);
    std::uint32_t bits = 0;
    for (const std::uint8_t byte : bytes) bits = (bits << 8) | byte;
    return static_cast<VstInt32>(bits);
  }
  float Float() { return std::bit_cast<float>(Int()); }
  std::string Name() {
    const std::span<const std::uint8_t> field = Bytes(kNameSize);
    const auto* text = reinterpret_cast<const char*>(field.data());
    // strnlen stops at the first zero or after 28 bytes, so a field without a terminator gives all
    // 28 characters.
    return std::string(text, strnlen(text, kNameSize));
  }
  std::span<const std::uint8_t> Bytes(std::size_t count) {
    // Comparing against the remaining count avoids overflow when `count` is huge; at_ never passes
    // the size, so the subtraction cannot wrap.
    if (count > bytes_.size() - at_) throw HostError(path_ + " is a truncated VST preset file");
    const std::span<const std::uint8_t> part = bytes_.subspan(at_, count);
    at_ += count;
    return part;
  }
  // A count or size field, which must not be negative.
  std::size_t Count() {
    const VstInt32 count = Int();
    // A negative value cast to size_t would become an enormous count, so it is refused here.
    if (count < 0) throw HostError(path_ + " is a damaged VST preset file (a negative size)");
    return static_cast<std::size_t>(count);
  }
  void Expect(VstInt32 magic, const char* what) {
    if (Int() != magic) throw HostError(path_ + " is a damaged VST preset file (" + what + ")");
  }
  const std::string& path() const { return path_; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
  std::string path_;
};

// A chunk program's count field holds the stored parameterCount, while a parameter program's holds
// the number of values written.
std::vector<std::uint8_t> EncodeProgram(const Preset& preset, const PresetProgram& program) {
  BigEndianWriter writer;
  writer.BeginPart(preset.isChunk ? kChunkProgram : kParameterProgram);
  writer.Int(kProgramVersion);
  writer.Int(preset.uniqueId);
  writer.Int(preset.pluginVersion);
  writer.Int(preset.isChunk ? preset.parameterCount
                            : static_cast<VstInt32>(program.parameters.size()));
  writer.Name(program.name);
  if (preset.isChunk) {
    writer.Int(static_cast<VstInt32>(preset.chunk.size()));
    writer.Bytes(preset.chunk);
  } else {
    for (const float value : program.parameters) writer.Float(value);
  }
  return writer.FinishPart();
}

// A parameter bank nests one complete program part per program, each with its own 'CcnK' and size.
// A chunk bank holds a single chunk.
std::vector<std::uint8_t> EncodeBank(const Preset& preset) {
  BigEndianWriter writer;
  writer.BeginPart(preset.isChunk ? kChunkBank : kParameterBank);
  writer.Int(kBankVersion);
  writer.Int(preset.uniqueId);
  writer.Int(preset.pluginVersion);
  writer.Int(preset.isChunk ? preset.programCount : static_cast<VstInt32>(preset.programs.size()));
  // Version 2 records the current program here; DecodeBankBody reads it only from version 2 on.
  writer.Int(preset.currentProgram);
  writer.Zeros(kBankReserved);
  if (preset.isChunk) {
    writer.Int(static_cast<VstInt32>(preset.chunk.size()));
    writer.Bytes(preset.chunk);
  } else {
    for (const PresetProgram& program : preset.programs) writer.Bytes(EncodeProgram(preset, program));
  }
  return writer.FinishPart();
}

// What follows a program's kind: version, ID, plug-in version, count, name
// and then the chunk or the values.
PresetProgram DecodeProgramBody(BigEndianReader& reader, Preset& preset) {
  reader.Int();  // the format's version: every version lays a program out alike
  preset.uniqueId = reader.Int();
  preset.pluginVersion = reader.Int();
  // The count comes before the name in the layout, so it must be read first.
  const std::size_t count = reader.Count();
  PresetProgram program{reader.Name(), {}};
  if (preset.isChunk) {
    preset.parameterCount = static_cast<VstInt32>(count);
    // A chunk's byte size follows the name; a size larger than the rest of the file throws in
    // Bytes.
    const std::span<const std::uint8_t> chunk = reader.Bytes(reader.Count());
    preset.chunk.assign(chunk.begin(), chunk.end());
  } else {
    // A file cut short throws at the first missing value.
    for (std::size_t i = 0; i < count; ++i) program.parameters.push_back(reader.Float());
  }
  return program;
}

// A program stored in a parameter bank: a whole program part of its own,
// for the same plug-in.
PresetProgram DecodeBankProgram(BigEndianReader& reader, Preset& preset) {
  // DecodeProgramBody overwrites uniqueId with the program's own ID, so the bank's ID is saved
  // first for the comparison. pluginVersion ends up as the last program's.
  const VstInt32 bankId = preset.uniqueId;
  reader.Expect(kFileMagic, "a bank's program lacks 'CcnK'");
  // The nested part's size is skipped, as it is at the top level.
  reader.Int();
  // Only parameter programs are accepted inside a bank.
  reader.Expect(kParameterProgram, "a bank's program is not 'FxCk'");
  PresetProgram program = DecodeProgramBody(reader, preset);
  if (preset.uniqueId != bankId) {
    throw HostError(reader.path() + " is a damaged VST preset file (programs of another plug-in)");
  }
  return program;
}

void DecodeBankBody(BigEndianReader& reader, Preset& preset) {
  const VstInt32 version = reader.Int();
  preset.uniqueId = reader.Int();
  preset.pluginVersion = reader.Int();
  const std::size_t programCount = reader.Count();
  const VstInt32 currentProgram = reader.Int();
  // A version 1 bank has no current program, so whatever that field holds becomes 0.
  preset.currentProgram = version >= kBankVersion ? currentProgram : 0;
  reader.Bytes(kBankReserved);
  if (preset.isChunk) {
    preset.programCount = static_cast<VstInt32>(programCount);
    const std::span<const std::uint8_t> chunk = reader.Bytes(reader.Count());
    preset.chunk.assign(chunk.begin(), chunk.end());
  } else {
    for (std::size_t i = 0; i < programCount; ++i) {
      preset.programs.push_back(DecodeBankProgram(reader, preset));
    }
  }
}

// Bytes outside printable ASCII, including any that a signed char makes negative, show as '?' in
// the error message.
std::string FourCcText(VstInt32 magic) {
  std::string text;
  for (int shift = 24; shift >= 0; shift -= 8) {
    const char c = static_cast<char>((static_cast<std::uint32_t>(magic) >> shift) & 0xFF);
    text += c >= 0x20 && c < 0x7F ? c : '?';
  }
  return text;
}

}  // namespace

// A program file with no programs is written as one program with an empty name and no values.
std::vector<std::uint8_t> EncodePreset(const Preset& preset) {
  if (preset.bank) return EncodeBank(preset);
  return EncodeProgram(preset, preset.programs.empty() ? PresetProgram{} : preset.programs[0]);
}

bool IsPresetFile(std::span<const std::uint8_t> bytes) {
  // The size test runs first so that Int cannot throw. The empty path would only appear in an
  // error, and none can arise here.
  return bytes.size() >= 4 && BigEndianReader(bytes, "").Int() == kFileMagic;
}

Preset DecodePreset(std::span<const std::uint8_t> bytes, const std::string& path) {
  BigEndianReader reader(bytes, path);
  // When IsPresetFile fails, the || stops before reader.Int. When it passes, reader.Int reads the
  // magic again so that this reader moves past it.
  if (!IsPresetFile(bytes) || reader.Int() != kFileMagic) {
    throw HostError(path + " is not a VST preset file (it does not begin with 'CcnK')");
  }
  reader.Int();  // hosts disagree on what this size counts; the sizes inside decide
  const VstInt32 kind = reader.Int();
  Preset preset;
  // A kind that is neither bank nor program sets neither flag and reaches the unknown-kind error.
  preset.bank = kind == kParameterBank || kind == kChunkBank;
  preset.isChunk = kind == kChunkProgram || kind == kChunkBank;
  if (preset.bank) {
    DecodeBankBody(reader, preset);
  } else if (kind == kParameterProgram || kind == kChunkProgram) {
    preset.programs.push_back(DecodeProgramBody(reader, preset));
  } else {
    throw HostError(path + " is a VST preset file of an unknown kind ('" + FourCcText(kind) + "')");
  }
  return preset;
}

}  // namespace host
