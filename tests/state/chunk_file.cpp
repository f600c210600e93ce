// SPDX-License-Identifier: GPL-3.0-or-later
// Saves a state chunk to a file, or restores one from a file in a fresh
// process and checks the parameters: `chunk_file save|check PATH`.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "plugin/zeft_plugin.h"
#include "support/fake_host.h"

namespace {

// The values set before saving and compared after restoring. The check runs in another process, so
// nothing left in memory by the save can make it pass.
constexpr float kHostValues[5] = {0.62f, 0.25f, 0.9f, 0.3f, 0.0f};

int Save(AEffect* effect, const char* path) {
  for (int i = 0; i < 5; ++i) effect->setParameter(effect, i, kHostValues[i]);
  void* data = nullptr;
  const auto size = effect->dispatcher(effect, effGetChunk, 0, 0, &data, 0.0f);
  std::ofstream(path, std::ios::binary).write(static_cast<const char*>(data), size);
  // Exits 0 only for a 260-byte chunk, which is 4 marker bytes plus 64 floats.
  return size == 260 ? 0 : 1;
}

int Check(AEffect* effect, const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> bytes{std::istreambuf_iterator<char>(in), {}};
  effect->dispatcher(effect, effSetChunk, 0, static_cast<VstIntPtr>(bytes.size()), bytes.data(),
                     0.0f);
  int failures = 0;
  for (int i = 0; i < 5; ++i) {
    const float got = effect->getParameter(effect, i);
    // Restored values need not match bit for bit; a gap of up to 0.006 passes.
    if (std::abs(got - kHostValues[i]) > 0.006f) {
      std::fprintf(stderr, "parameter %d: %f, expected %f\n", i, got, kHostValues[i]);
      ++failures;
    }
  }
  return failures == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  // Exits 2 on wrong usage. Any first argument other than "save" runs the check.
  if (argc != 3) return 2;
  FakeHost host;
  AEffect* effect = CreateZeftPlugin(host.callback());
  effect->dispatcher(effect, effOpen, 0, 0, nullptr, 0.0f);
  const int status = std::strcmp(argv[1], "save") == 0 ? Save(effect, argv[2]) : Check(effect, argv[2]);
  effect->dispatcher(effect, effClose, 0, 0, nullptr, 0.0f);
  return status;
}
