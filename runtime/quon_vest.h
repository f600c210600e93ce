// SPDX-License-Identifier: GPL-3.0-or-later
// The runtime's link to its host: the plug-in object, used as the first
// argument of every host service. Null until the entry point stores it, so
// host services called before then give their neutral results.
#pragma once

#include "runtime/quon_memory.h"

class CVeST;

class CQuonVeST : public CQuonMemory {
 public:
  CVeST* Host() const noexcept { return host_; }
  void SetHost(CVeST* host) noexcept { host_ = host; }

 protected:
  CQuonVeST() = default;
  ~CQuonVeST() = default;

 private:
  CVeST* host_ = nullptr;
};
