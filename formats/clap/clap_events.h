// SPDX-License-Identifier: GPL-3.0-or-later
// The host's events as ZEFT takes them: a parameter's value in the core
// namespace, in the parameter's plain units. Every other event is left
// alone. Used on the audio thread too: nothing is allocated.
#pragma once

#include "formats/clap/interface/events.h"
#include "formats/common/zeft_instance.h"

namespace formats {

// The parameter value an event carries; null for any other event.
const clap::EventParamValue* ParamValueOf(const clap::EventHeader* event);

// Sets the parameter an event names to its value, as a host's setParameter.
void ApplyEvent(ZeftInstance& instance, const clap::EventHeader* event) noexcept;

// Applies every event of a list at once: for flush(), outside blocks.
void ApplyEvents(ZeftInstance& instance, const clap::InputEvents* events) noexcept;

}  // namespace formats
