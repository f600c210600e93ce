// SPDX-License-Identifier: GPL-3.0-or-later
#include "runtime/quon_files.h"

#include <cmath>
#include <cstdio>

#include "plugin/guarded.h"
#include "runtime/module_path.h"

// Every record passes through FlushFile, so a file still being written when the runtime is
// destroyed is stored. Files not in writing mode, and files with an empty name, are skipped.
CQuonFiles::~CQuonFiles() {
  for (const TFileRecord& record : Files) FlushFile(record);
}

// A handle outside [0, Files.size()) gives null, negative ones included. Every caller then does
// nothing, so an unknown handle is ignored silently.
TFileRecord* CQuonFiles::File(std::int32_t handle) noexcept {
  if (handle < 0 || static_cast<std::size_t>(handle) >= Files.size()) return nullptr;
  return &Files[static_cast<std::size_t>(handle)];
}

void CQuonFiles::WriteValue(std::int32_t handle, double value) {
  TFileRecord* file = File(handle);
  if (file == nullptr || file->Mode != TFileRecord::kWriting) return;
  const auto position = static_cast<std::size_t>(file->Position);
  // Grows Data with zeros to cover the write position. Position rises by one per write, so from 0
  // the writes fill entries 0, 1, 2 in turn. The value is kept only as a float.
  if (file->Data.size() < position + 1) file->Data.resize(position + 1, 0.0f);
  file->Data[position] = static_cast<float>(value);
  ++file->Position;
}

// A value that is not finite is passed over: restoring it would poison the
// variable (and every setting computed from it) for good.
bool CQuonFiles::ReadValue(std::int32_t handle, double& value) {
  TFileRecord* file = File(handle);
  if (file == nullptr || file->Mode != TFileRecord::kReading) return false;
  // Reading past the end leaves the variable unchanged. Position still advances past a value that
  // is not finite.
  if (static_cast<std::size_t>(file->Position) >= file->Data.size()) return false;
  const double stored = file->Data[static_cast<std::size_t>(file->Position)];
  ++file->Position;
  if (!std::isfinite(stored)) return false;
  value = stored;
  return true;
}

// Each step checks the file's mode, so at most one of them acts: writing appends the variable,
// reading replaces it with the next stored value, and any other mode leaves it alone.
void CQuonFiles::FileVar(std::int32_t handle, double& variable) {
  WriteValue(handle, variable);
  ReadValue(handle, variable);
}

void CQuonFiles::FileVar(std::int32_t handle, SharedDouble& variable) {
  double value = variable;
  WriteValue(handle, value);
  // The shared value is stored back only after a successful read, so a write or a failed read
  // never stores to it.
  if (ReadValue(handle, value)) variable = value;
}

void CQuonFiles::ReopenFile(std::int32_t handle, std::int32_t mode) {
  TFileRecord* file = File(handle);
  if (file == nullptr) return;
  // The old contents are stored before Name and Data are cleared; clearing them first would lose
  // them. The cleared name means this file is not stored again.
  FlushFile(*file);
  file->Name.clear();
  file->Position = 0;
  file->Data.clear();
  file->Mode = mode;
}

// A file that cannot be stored (no room for its path, an unwritable
// folder) is skipped.
void CQuonFiles::FlushFile(const TFileRecord& record) noexcept {
  if (record.Mode != TFileRecord::kWriting || record.Name.empty()) return;
  std::FILE* out = nullptr;
  Guarded([&] { out = std::fopen(AbsolutePath(record.Name).c_str(), "wb"); });
  if (out == nullptr) return;
  // Each value becomes one byte, ToInt's low 8 bits: 300.0 gives 300 & 0xFF = 44, and -1.0 gives
  // 255.
  for (const float value : record.Data) std::fputc(ToInt(value) & 0xFF, out);
  std::fclose(out);
}
