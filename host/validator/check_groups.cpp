// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/validator/check_groups.h"

namespace host::validator {

// The table's order is the run order. RunGroups passes each entry's index to the seed derivation,
// so inserting an entry changes the random seed of every group after it. The run stops after index
// 0 when anything has failed, so "load" has to stay first. Each name becomes the bracketed label
// on that group's report lines.
constexpr CheckGroup kGroups[] = {
    {"load", "the plug-in loads and opens", RunLoadChecks},
    {"lifecycle", "loading, opening and closing, again and again, many instances",
     RunLifecycleChecks},
    {"description", "the descriptor and every text within the interface's limits",
     RunDescriptionChecks},
    {"dispatcher", "every opcode with harmless arguments, and unknown ones", RunDispatcherChecks},
    {"processing", "every sample rate, block size, precision and buffer placement",
     RunProcessingChecks},
    {"signals", "silence, noise, DC, a 20 kHz sine, denormals, NaN and infinity", RunSignalChecks},
    {"parameters", "random values while processing, round trips, display texts",
     RunParameterChecks},
    {"state", "chunks saved and restored, broken chunks, saving while processing", RunStateChecks},
    {"editor", "the editor opened, idled and closed, while processing and automating",
     RunEditorChecks},
    {"threads", "audio, parameter and editor threads at once", RunThreadChecks},
    {"realtime", "no allocation and no lock on the audio thread", RunRealtimeChecks},
    {"memory", "the heap an instance holds, and what making and closing leaves",
     RunMemoryChecks},
    {"timing", "silence and denormals cost no more than music", RunTimingChecks},
    {"session",
     "parameters from two threads, automation with the editor open, a rate set while resumed, "
     "values out of range, foreign states",
     RunSessionChecks},
};

// The array converts to a span of its own length, so adding or removing an entry needs no count
// kept anywhere else.
std::span<const CheckGroup> AllGroups() { return kGroups; }

}  // namespace host::validator
