// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/preset_file.h"

#include <gtest/gtest.h>

#include <string>

#include "host/host_error.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Concatenates two byte strings. a is taken by value, so a chain such as Text("CcnK") +
// BigEndian(57) builds an expected file left to right and leaves every operand unchanged.
Bytes operator+(Bytes a, const Bytes& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The characters of text as raw bytes with no terminating zero, which is how the four-letter kinds
// and IDs appear in the file.
Bytes Text(const std::string& text) { return Bytes(text.begin(), text.end()); }

// Writes value most significant byte first. For example, 57 becomes 00 00 00 39, and 0x3F000000
// (the IEEE-754 bits of 0.5f) becomes 3F 00 00 00.
Bytes BigEndian(std::uint32_t value) {
  return {static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
          static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value)};
}

Bytes Zeros(std::size_t count) { return Bytes(count, 0); }

// A program name as stored: its characters, then zeros up to 28 bytes. Callers therefore pass at
// most 28 characters.
Bytes Name(const std::string& name) { return Text(name) + Zeros(28 - name.size()); }

constexpr VstInt32 kZeftId = 0x5A454654;  // 'ZEFT'

// A single program whose state is an opaque five-byte chunk. It keeps its program name but has no
// parameter values.
host::Preset ChunkProgram() {
  host::Preset preset;
  preset.isChunk = true;
  preset.uniqueId = kZeftId;
  preset.pluginVersion = 1;
  preset.parameterCount = 5;
  preset.chunk = {0x00, 0x00, 0x7A, 0xC4, 0xAB};
  preset.programs = {{"Vocals", {}}};
  return preset;
}

// A single program stored as three parameter values rather than a chunk.
host::Preset ParameterProgram() {
  host::Preset preset;
  preset.uniqueId = kZeftId;
  preset.pluginVersion = 3;
  preset.programs = {{"Bass", {0.5f, 1.0f, 0.0f}}};
  return preset;
}

// The chunk program turned into a chunk bank: one program counted, no program parts, and the same
// chunk.
host::Preset ChunkBank() {
  host::Preset preset = ChunkProgram();
  preset.bank = true;
  preset.parameterCount = 0;
  preset.programCount = 1;
  preset.programs.clear();
  return preset;
}

// A parameter bank of two programs with the second one current, so the header's current-program
// word is not zero.
host::Preset ParameterBank() {
  host::Preset preset = ParameterProgram();
  preset.bank = true;
  preset.currentProgram = 1;
  preset.programs = {{"A", {0.25f, 0.75f}}, {"B", {1.0f, 0.125f}}};
  return preset;
}

TEST(PresetFileTest, ChunkProgramIsTheStandardLayout) {
  // The 56 bytes before the chunk are eight 4-byte words and the 28-byte name. The size word
  // counts what follows itself and the 'CcnK' magic, so 56 + 4 (chunk size) + 5 (chunk) - 8 = 57.
  // The count word 5 comes from parameterCount.
  const Bytes expected = Text("CcnK") + BigEndian(56 + 4 + 5 - 8) + Text("FPCh") + BigEndian(1) +
                         Text("ZEFT") + BigEndian(1) + BigEndian(5) + Name("Vocals") +
                         BigEndian(5) + Bytes{0x00, 0x00, 0x7A, 0xC4, 0xAB};
  EXPECT_EQ(host::EncodePreset(ChunkProgram()), expected);
}

TEST(PresetFileTest, ParameterValuesAreBigEndianFloats) {
  // Here the count word is 3, the number of values. Each float goes out as its big-endian bit
  // pattern: 0.5 is 0x3F000000, 1.0 is 0x3F800000 and 0.0 is all zeros. The size word is 56 + 12 -
  // 8 = 60.
  const Bytes expected = Text("CcnK") + BigEndian(56 + 12 - 8) + Text("FxCk") + BigEndian(1) +
                         Text("ZEFT") + BigEndian(3) + BigEndian(3) + Name("Bass") +
                         BigEndian(0x3F000000) + BigEndian(0x3F800000) + BigEndian(0);
  EXPECT_EQ(host::EncodePreset(ParameterProgram()), expected);
}

TEST(PresetFileTest, BankHeaderRecordsTheCurrentProgram) {
  // The bank header after the leading 8 bytes: kind, version 2, ID, plug-in version, program count
  // 1, current program 0, then 124 zero bytes. That is 148 bytes, so the chunk size word starts at
  // 156.
  const Bytes header = Text("FBCh") + BigEndian(2) + Text("ZEFT") + BigEndian(1) + BigEndian(1) +
                       BigEndian(0) + Zeros(124);
  const Bytes expected =
      Text("CcnK") + BigEndian(156 + 4 + 5 - 8) + header + BigEndian(5) + ChunkProgram().chunk;
  EXPECT_EQ(host::EncodePreset(ChunkBank()), expected);
}

TEST(PresetFileTest, ParameterBankNestsOneProgramPartPerProgram) {
  const Bytes encoded = host::EncodePreset(ParameterBank());
  // Each nested program is a whole 56-byte program header followed by two 4-byte values.
  const std::size_t programSize = 56 + 8;
  ASSERT_EQ(encoded.size(), 156 + 2 * programSize);
  // Bytes 8 to 11 hold the kind; bytes 24 to 31 hold the program count 2 and the current program
  // 1.
  EXPECT_EQ(Bytes(encoded.begin() + 8, encoded.begin() + 12), Text("FxBk"));
  EXPECT_EQ(Bytes(encoded.begin() + 24, encoded.begin() + 32), BigEndian(2) + BigEndian(1));
  // The second program starts after the 156-byte header and the first 64-byte program. Its size
  // word is 64 - 8 = 56, and it carries the bank's ID and plug-in version 3 with its own count of
  // 2 values.
  const Bytes second(encoded.begin() + 156 + programSize, encoded.end());
  EXPECT_EQ(second, Text("CcnK") + BigEndian(56) + Text("FxCk") + BigEndian(1) + Text("ZEFT") +
                        BigEndian(3) + BigEndian(2) + Name("B") + BigEndian(0x3F800000) +
                        BigEndian(0x3E000000));
}

TEST(PresetFileTest, LongNamesKeepTwentySevenCharacters) {
  host::Preset preset = ParameterProgram();
  // Forty characters cannot fit the 28-byte name field; after a round trip, 27 of them remain.
  preset.programs[0].name = std::string(40, 'x');
  const host::Preset decoded = host::DecodePreset(host::EncodePreset(preset), "long.fxp");
  EXPECT_EQ(decoded.programs[0].name, std::string(27, 'x'));
}

// Parameterised by the builder functions above, so each kind of file is built fresh inside the
// test.
class PresetRoundTripTest : public testing::TestWithParam<host::Preset (*)()> {};

TEST_P(PresetRoundTripTest, DecodesWhatItEncodes) {
  const host::Preset preset = GetParam()();
  // Relies on Preset's equality, which compares the decoded kind, names, values and chunk with the
  // originals.
  EXPECT_EQ(host::DecodePreset(host::EncodePreset(preset), "x.fxp"), preset);
}

INSTANTIATE_TEST_SUITE_P(Kinds, PresetRoundTripTest,
                         testing::Values(ChunkProgram, ParameterProgram, ChunkBank, ParameterBank));

TEST(PresetFileTest, SizeFieldIsNotReliedOn) {
  Bytes encoded = host::EncodePreset(ChunkProgram());
  // Byte 7 is the low byte of the big-endian size word at bytes 4 to 7. Zeroing it turns 57 into
  // 0, and the decoded preset must still match.
  encoded[7] = 0;  // hosts disagree on what it counts
  EXPECT_EQ(host::DecodePreset(encoded, "x.fxp"), ChunkProgram());
}

// One damaged input: what names it in failure output, bytes is the file, and message is text the
// error must contain.
struct Damaged {
  const char* what;
  Bytes bytes;
  const char* message;
};

class DamagedPresetTest : public testing::TestWithParam<Damaged> {};

TEST_P(DamagedPresetTest, IsRefusedOnOneLineNamingTheFile) {
  try {
    host::DecodePreset(GetParam().bytes, "in.fxp");
    FAIL() << GetParam().what << " was accepted";
  } catch (const host::HostError& error) {
    const std::string message = error.what();
    // rfind from position 0 can only match at the very start, so this checks that the message
    // begins with the file name and a space.
    EXPECT_EQ(message.rfind("in.fxp ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// The first size bytes of bytes; size must not exceed bytes.size().
Bytes Cut(const Bytes& bytes, std::size_t size) { return Bytes(bytes.begin(), bytes.begin() + size); }

// Overwrites bytes starting at position at with word; at + word.size() must lie within bytes.
Bytes WithWord(Bytes bytes, std::size_t at, const Bytes& word) {
  std::copy(word.begin(), word.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at));
  return bytes;
}

// Encoded once during static initialisation, then cut or patched by the damaged cases below.
const Bytes kChunkProgram = host::EncodePreset(ChunkProgram());
const Bytes kParameterProgram = host::EncodePreset(ParameterProgram());
const Bytes kParameterBank = host::EncodePreset(ParameterBank());

// Offsets follow the layouts above. 56 is the chunk size word, 24 is the count word of a parameter
// program, and 156 + 8 and 156 + 16 are the kind and ID of the bank's first nested program.
// 0xFFFFFFFF read as a signed size is -1, while 0x7FFFFFFF is positive but far past the end. The
// 284-byte bank cut by 70 leaves 214 bytes, six short of the first program's end.
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedPresetTest,
    testing::Values(
        Damaged{"empty file", {}, "is not a VST preset file"},
        Damaged{"text", Text("hello, world\n"), "does not begin with 'CcnK'"},
        Damaged{"unknown kind", WithWord(kChunkProgram, 8, Text("FJun")), "unknown kind ('FJun')"},
        Damaged{"header cut", Cut(kChunkProgram, 40), "truncated"},
        Damaged{"chunk cut", Cut(kChunkProgram, kChunkProgram.size() - 1), "truncated"},
        Damaged{"values cut", Cut(kParameterProgram, kParameterProgram.size() - 2), "truncated"},
        Damaged{"chunk size beyond the file", WithWord(kChunkProgram, 56, BigEndian(0x7FFFFFFF)),
                "truncated"},
        Damaged{"negative chunk size", WithWord(kChunkProgram, 56, BigEndian(0xFFFFFFFF)),
                "negative size"},
        Damaged{"huge value count", WithWord(kParameterProgram, 24, BigEndian(0x7FFFFFFF)),
                "truncated"},
        Damaged{"bank's program cut", Cut(kParameterBank, kParameterBank.size() - 70), "truncated"},
        Damaged{"bank's program not a program", WithWord(kParameterBank, 156 + 8, Text("FPCh")),
                "not 'FxCk'"},
        Damaged{"bank's program of another plug-in",
                WithWord(kParameterBank, 156 + 16, Text("Tgan")), "another plug-in"}));

}  // namespace
