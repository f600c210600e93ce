// SPDX-License-Identifier: GPL-3.0-or-later
// Numbered files: streams of 32-bit floats that a section writes or reads
// value by value. File 0 carries the state chunk. A named file in writing
// mode is stored beside the library, one byte per value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/quon_strings.h"

struct TFileRecord {
  enum Mode : std::int32_t { kClosed = 0, kReading = 1, kWriting = 2 };

  std::string Name;  // relative to the library's folder; empty: never stored
  std::int32_t Position = 0;
  std::vector<float> Data;
  std::int32_t Mode = kClosed;
};

class CQuonFiles : public CQuonStrings {
 public:
  std::vector<TFileRecord> Files{TFileRecord{}};

  // Moves one value between variable and file `handle` in the file's mode.
  void FileVar(std::int32_t handle, double& variable);
  void FileVar(std::int32_t handle, SharedDouble& variable);

  // Stores the file if it was being written, then empties it in a new mode.
  void ReopenFile(std::int32_t handle, std::int32_t mode);
  static void FlushFile(const TFileRecord& record) noexcept;

 protected:
  CQuonFiles() = default;
  ~CQuonFiles();

 private:
  TFileRecord* File(std::int32_t handle) noexcept;
  bool ReadValue(std::int32_t handle, double& value);
  void WriteValue(std::int32_t handle, double value);
};
