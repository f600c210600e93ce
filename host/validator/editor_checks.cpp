// SPDX-License-Identifier: GPL-3.0-or-later
// The editor as hosts drive it: opened in a window of theirs, idled and
// repainted, closed, again and again; while audio runs; while the host
// changes parameters; two editors at once; and a plug-in closed with its
// editor still open.
#include <memory>
#include <vector>

#include "host/validator/check_groups.h"
#include "host/validator/editor_host.h"
#include "host/validator/threads.h"

namespace host::validator {
namespace {

constexpr double kRate = 48000.0;
constexpr int kBlock = 512;
// With 10 idles 10 ms apart, each opening lasts about 0.1 s plus the calls themselves.
constexpr int kIdlesPerOpening = 10;
constexpr double kIdleInterval = 0.01;

void IdleFor(EditorHost& host, Plugin& plugin, int idles) {
  for (int i = 0; i < idles; ++i) {
    host.IdleAndRepaint(plugin);
    SleepSeconds(kIdleInterval);
  }
}

// One opening: the editor must make a window in the parent and take it
// away again on close.
void OpenIdleClose(EditorHost& host, Plugin& plugin, int idles, Findings& findings) {
  // When the editor does not open, nothing is closed and the window count is not checked.
  const std::string problem = host.Open(plugin);
  if (!problem.empty()) {
    findings.Add(problem);
    return;
  }
  if (host.EditorWindowCount() == 0) findings.Add("the open editor has no window in the parent");
  IdleFor(host, plugin, idles);
  host.Close(plugin);
  // Counting after Close shows whether the editor removed its child window from the parent.
  if (host.EditorWindowCount() != 0) findings.Add("the closed editor leaves its window behind");
}

void CheckOpenings(Validation& validation, EditorHost& host, Plugin& plugin) {
  const int openings = validation.Count(20, 5);
  Findings findings;
  // The loop stops at the first opening with a problem, so a broken editor is not reopened again
  // and again.
  for (int i = 0; i < openings && findings.empty(); ++i) {
    OpenIdleClose(host, plugin, kIdlesPerOpening, findings);
  }
  validation.report.Expect("open, idle and close the editor " + std::to_string(openings) +
                               " times",
                           findings);
}

void CheckWhileProcessing(Validation& validation, EditorHost& host, Plugin& plugin) {
  // Start comes before the audio thread exists, and Stop only after audio.Stop has ended it, so
  // processing never runs while suspended.
  plugin.Start(kRate, kBlock);
  AudioThread audio(plugin, kRate, kBlock);
  Findings findings;
  const int openings = validation.Count(10, 3);
  for (int i = 0; i < openings && findings.empty(); ++i) {
    OpenIdleClose(host, plugin, kIdlesPerOpening, findings);
  }
  const OutputScan scan = audio.Stop();
  if (!scan.Finite()) findings.Add(scan.Describe());
  plugin.Stop();
  validation.report.Expect("open and close the editor while processing runs", findings,
                           std::to_string(audio.blocks()) + " blocks meanwhile");
}

void CheckWhileAutomating(Validation& validation, EditorHost& host, Plugin& plugin) {
  Findings findings;
  const std::string problem = host.Open(plugin);
  // Without an open editor, there is nothing to automate against, and the check fails at once.
  if (!problem.empty()) {
    validation.report.Fail("the host changes parameters while the editor draws", problem);
    return;
  }
  ParameterThread parameters(plugin, validation.random());
  // The idle count is the duration divided by the 10 ms interval. For example, 3.0 s gives 300
  // idles.
  IdleFor(host, plugin, static_cast<int>(validation.Seconds(3.0, 1.0) / kIdleInterval));
  // The parameter thread is stopped before the window count and Close, so changes() covers the
  // whole time the editor drew.
  parameters.Stop();
  if (host.EditorWindowCount() == 0) findings.Add("the editor's window went away");
  host.Close(plugin);
  validation.report.Expect("the host changes parameters while the editor draws", findings,
                           std::to_string(parameters.changes()) + " changes");
}

void CheckTwoEditors(Validation& validation, EditorHost& host, EditorHost& secondHost) {
  Plugin first(validation.options.plugin);
  Plugin second(validation.options.plugin);
  Findings findings;
  // Both opens are attempted even when the first fails, so both problems can be reported.
  for (const std::string& problem : {host.Open(first), secondHost.Open(second)}) {
    if (!problem.empty()) findings.Add(problem);
  }
  if (findings.empty()) {
    // There are 30 interleaved rounds. Then the second editor is closed and the first keeps idling
    // alone, to show one close leaves the other editor working.
    for (int i = 0; i < kIdlesPerOpening * 3; ++i) {
      host.IdleAndRepaint(first);
      secondHost.IdleAndRepaint(second);
      SleepSeconds(kIdleInterval);
    }
    secondHost.Close(second);
    IdleFor(host, first, kIdlesPerOpening);
    host.Close(first);
  }
  validation.report.Expect("two instances' editors open at once", findings);
}

// Hosts that tear down a session sometimes close a plug-in with its editor
// still open; the plug-in must take its window away itself.
void CheckClosedWithEditorOpen(Validation& validation, EditorHost& host) {
  Findings findings;
  {
    // The instance goes out of scope while its editor is still open. The parent's windows are
    // counted only after that.
    Plugin plugin(validation.options.plugin);
    const std::string problem = host.Open(plugin);
    if (!problem.empty()) findings.Add(problem);
    IdleFor(host, plugin, kIdlesPerOpening);
  }
  if (host.EditorWindowCount() != 0) findings.Add("the editor's window outlives the plug-in");
  validation.report.Expect("close the plug-in with its editor open", findings);
}

}  // namespace

void RunEditorChecks(Validation& validation) {
  Plugin plugin(validation.options.plugin);
  if (!plugin.HasFlag(effFlagsHasEditor)) {
    validation.report.Skip("the editor", "the plug-in has none");
    return;
  }
  // Each connection has its own parent window, which the two-editors check needs.
  const std::unique_ptr<EditorHost> host = EditorHost::Connect();
  const std::unique_ptr<EditorHost> secondHost = EditorHost::Connect();
  if (host == nullptr || secondHost == nullptr) {
    validation.report.Skip("the editor", "skipped (no display)");
    return;
  }
  // The first three checks share one instance, which holds any state the earlier ones left.
  CheckOpenings(validation, *host, plugin);
  CheckWhileProcessing(validation, *host, plugin);
  CheckWhileAutomating(validation, *host, plugin);
  CheckTwoEditors(validation, *host, *secondHost);
  CheckClosedWithEditorOpen(validation, *host);
  // The error count is process-wide, so it covers both connections and every check above.
  const int errors = host->ProtocolErrors();
  if (errors > 0) {
    validation.report.Fail("the editor causes no X protocol errors", std::to_string(errors));
  } else {
    validation.report.Pass("the editor causes no X protocol errors");
  }
}

}  // namespace host::validator
