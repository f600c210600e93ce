// SPDX-License-Identifier: GPL-3.0-or-later
// Random opcodes with random arguments, as a careless host might send them.
// Pointers always point at a scratch buffer (or are null), and sizes given
// with them never exceed it: the plug-in must survive everything else.
#include <cstdint>
#include <cstring>

#include "fuzz/fuzz_plugin.h"

namespace {

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool empty() const { return position_ >= size_; }
  template <typename T>
  T Take() {
    T value{};
    const std::size_t count = size_ - position_ < sizeof(T) ? size_ - position_ : sizeof(T);
    std::memcpy(&value, data_ + position_, count);
    position_ += count;
    return value;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

constexpr std::size_t kScratch = 1024;

bool Skipped(VstInt32 opcode) {
  // Closing deletes the instance; an editor window needs a real parent.
  return opcode == effClose || opcode == effEditOpen;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  FuzzPlugin plugin;
  Reader reader(data, size);
  alignas(16) unsigned char scratch[kScratch];
  while (!reader.empty()) {
    const VstInt32 opcode = reader.Take<std::uint8_t>() % 100;
    const auto index = reader.Take<VstInt32>();
    auto value = static_cast<VstIntPtr>(reader.Take<std::int32_t>());
    const auto opt = reader.Take<float>();
    const bool withPointer = (reader.Take<std::uint8_t>() & 1) != 0;
    std::memset(scratch, 0, sizeof scratch);
    if (Skipped(opcode)) continue;
    if (opcode == effSetChunk && value > static_cast<VstIntPtr>(kScratch)) value = kScratch;
    if (opcode == effProcessEvents) {
      auto* events = reinterpret_cast<VstEvents*>(scratch);
      events->numEvents = 0;
    }
    plugin.Dispatch(opcode, index, value, withPointer ? scratch : nullptr, opt);
    if (opcode == effMainsChanged) plugin.ProcessNoise();
  }
  plugin.ProcessNoise();
  plugin.CheckParametersInRange();
  return 0;
}
