// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/render_batch.h"

#include <gtest/gtest.h>

#include <fstream>

#include "host_test_support.h"

namespace {

using host_test::ScratchFolder;
using host_test::TestTones;
using host_test::WriteSound;

// One naming case: the input path; the output folder (empty keeps the input's folder); the suffix
// added to the stem; the output type (with or without a dot, empty keeps the input's extension);
// and the expected path.
struct Naming {
  const char* input;
  const char* folder;
  const char* suffix;
  const char* type;
  const char* output;
};

class BatchOutputTest : public testing::TestWithParam<Naming> {};

TEST_P(BatchOutputTest, KeepsTheInputsName) {
  const Naming& n = GetParam();
  EXPECT_EQ(host::BatchOutput(n.input, n.folder, n.suffix, n.type), n.output);
}

// Only the last dot starts the extension, as take.one.aif shows. The name generator uses the index
// because these values contain characters that test names do not allow.
INSTANTIATE_TEST_SUITE_P(Names, BatchOutputTest,
                         testing::Values(Naming{"takes/a.wav", "out", "", "", "out/a.wav"},
                                         Naming{"takes/a.wav", "", "-lev", "", "takes/a-lev.wav"},
                                         Naming{"a.flac", "out", "-lev", "", "out/a-lev.flac"},
                                         Naming{"takes/a.flac", "out", "", "wav", "out/a.wav"},
                                         Naming{"takes/a.flac", "", "_x", ".mp3", "takes/a_x.mp3"},
                                         Naming{"take.one.aif", "o", "", "", "o/take.one.aif"}),
                         [](const auto& info) { return std::to_string(info.index); });

class RenderBatchTest : public testing::Test {
 protected:
  // Each test gets three test-tone files, a, b and c, in a fresh scratch folder, rendered with the
  // test plug-in.
  RenderBatchTest() {
    options_.plugin = host_test::kTestPlugin;
    for (const char* name : {"a.wav", "b.wav", "c.wav"}) {
      WriteSound(folder_ / name, TestTones(2, SF_FORMAT_WAV | SF_FORMAT_PCM_16));
    }
  }
  std::vector<host::RenderJob> Jobs(const std::vector<std::pair<std::string, std::string>>& pairs) {
    std::vector<host::RenderJob> jobs;
    // Both paths of each pair are placed under the scratch folder.
    for (const auto& [input, output] : pairs) jobs.emplace_back(folder_ / input, folder_ / output);
    return jobs;
  }

  void Plan(std::vector<host::RenderJob>& jobs, bool replace) {
    // replace decides whether an output that already exists is planned over or skipped.
    host::RunFiles files(replace);
    host::PlanJobs(jobs, options_, 2, files);
  }

  ScratchFolder folder_;
  host::RenderRequest options_;
};

TEST_F(RenderBatchTest, NeverWritesAnInputOrOneOutputTwice) {
  std::vector<host::RenderJob> jobs =
      Jobs({{"a.wav", "b.wav"}, {"b.wav", "x.wav"}, {"c.wav", "x.wav"}});
  Plan(jobs, true);
  EXPECT_EQ(jobs[0].failed,
            folder_ / "b.wav" + " would be written over the input " + folder_ / "b.wav");
  EXPECT_TRUE(jobs[1].Rendered());
  EXPECT_EQ(jobs[2].failed, folder_ / "x.wav" + " is also the output of " + folder_ / "b.wav");
  // ./c.wav names the same file as c.wav, so the check compares files, not path strings.
  std::vector<host::RenderJob> itself = Jobs({{"c.wav", "./c.wav"}});
  Plan(itself, true);
  EXPECT_EQ(itself[0].failed, folder_ / "./c.wav" + " is the input file; choose another output");
}

TEST_F(RenderBatchTest, SkipsAnExistingOutputUnlessAskedToReplaceIt) {
  // Only out.wav exists before planning, and each pass plans from scratch.
  std::ofstream(folder_ / "out.wav") << "earlier";
  for (const bool replace : {false, true}) {
    std::vector<host::RenderJob> jobs = Jobs({{"a.wav", "out.wav"}, {"b.wav", "new.wav"}});
    Plan(jobs, replace);
    // Without replace, skipped holds the reason; with replace, it stays empty.
    EXPECT_EQ(jobs[0].skipped,
              replace ? "" : folder_ / "out.wav" + " exists (--force replaces it)");
    EXPECT_TRUE(jobs[1].Rendered());
  }
}

TEST_F(RenderBatchTest, RendersTheRestWhenOneFails) {
  std::ofstream(folder_ / "bad.wav") << "not audio";
  std::vector<host::RenderJob> jobs = Jobs(
      {{"a.wav", "a.flac"}, {"bad.wav", "bad.flac"}, {"b.wav", "b.flac"}, {"c.wav", "c.flac"}});
  Plan(jobs, false);
  // An unreadable input fails during planning, before any render starts.
  EXPECT_NE(jobs[1].failed.find("cannot read"), std::string::npos) << jobs[1].failed;
  // A file that breaks during the render, after the plan found it whole.
  std::filesystem::resize_file(folder_ / "c.wav", 20);
  // A board with no stream, so nothing is drawn during the run.
  host::ProgressBoard board(nullptr);
  host::RunJobs(jobs, options_, 3, board);
  // Jobs 0 and 2 render in full despite the failures around them: 3000 frames each, with samples
  // matching their inputs.
  for (const std::size_t i : {0u, 2u}) {
    ASSERT_TRUE(jobs[i].Rendered()) << jobs[i].failed;
    EXPECT_EQ(jobs[i].report.frames, 3000);
    EXPECT_EQ(host_test::ReadSound(jobs[i].output).samples,
              host_test::ReadSound(jobs[i].input).samples);
  }
  EXPECT_FALSE(jobs[3].failed.empty());
  // Neither failed job leaves an output file, whether it failed in planning or during the render.
  EXPECT_FALSE(std::filesystem::exists(folder_ / "bad.flac"));
  EXPECT_FALSE(std::filesystem::exists(folder_ / "c.flac"));
}

}  // namespace
