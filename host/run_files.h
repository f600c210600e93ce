// SPDX-License-Identifier: GPL-3.0-or-later
// The rule every file zeft-host writes obeys, whatever it holds (audio, a
// plot, a state, a picture, a generated signal): it is never one of the
// run's inputs, never another of the run's outputs, and an existing file is
// replaced only when the user said so (--force). Streams (standard output,
// a FIFO, a character device) are written into, never replaced, so they
// need no --force. OutputFile then writes each one complete or not at all.
#pragma once

#include <string>
#include <vector>

namespace host {

class RunFiles {
 public:
  explicit RunFiles(bool replace) : replace_(replace) {}

  bool replace() const { return replace_; }

  // A file the run reads; "-" (standard input) and an empty path are no file.
  void AddInput(const std::string& path);

  // Claims `path` for an output described as `owner` ("the plot", "the
  // output of in.wav") and made from `source`, if it has an input of its
  // own. Throws HostError when it is an input or an earlier output, or
  // cannot be written there. Returns false, claiming nothing, when a file is
  // there that may not be replaced.
  bool TryAddOutput(const std::string& path, const std::string& owner,
                    const std::string& source = {});

  // As TryAddOutput, with an existing file an error too.
  void AddOutput(const std::string& path, const std::string& owner,
                 const std::string& source = {});

 private:
  struct Output {
    std::string path;
    std::string owner;
  };

  bool replace_;
  std::vector<std::string> inputs_;
  std::vector<Output> outputs_;
};

// Paths as messages name them: "-" is standard input or standard output.
std::string InputName(const std::string& path);
std::string OutputName(const std::string& path);

// Whether two paths name one file, also when neither exists yet.
bool SameFile(const std::string& a, const std::string& b);

}  // namespace host
