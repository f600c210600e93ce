// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/clap/clap_events.h"

#include <algorithm>

namespace formats {

const clap::EventParamValue* ParamValueOf(const clap::EventHeader* event) {
  if (event == nullptr || event->spaceId != clap::kCoreEventSpace ||
      event->type != clap::kEventParamValue || event->size < sizeof(clap::EventParamValue)) {
    return nullptr;
  }
  return reinterpret_cast<const clap::EventParamValue*>(event);
}

// Cookies are not read: a host may pass null for any event. A value outside
// the range is held at its end, as VST 2.4 host values are clamped; one that
// is not finite the instance ignores.
void ApplyEvent(ZeftInstance& instance, const clap::EventHeader* event) noexcept {
  const clap::EventParamValue* change = ParamValueOf(event);
  if (change == nullptr || change->paramId >= static_cast<clap::Id>(instance.parameterCount())) {
    return;
  }
  const ParameterInfo& info = instance.parameters()[change->paramId];
  const double plain = std::clamp(change->value, info.minimum, info.maximum);
  instance.setParameter(static_cast<int>(change->paramId), info.ToNormalised(plain));
}

void ApplyEvents(ZeftInstance& instance, const clap::InputEvents* events) noexcept {
  if (events == nullptr || events->size == nullptr || events->get == nullptr) return;
  const std::uint32_t count = events->size(events);
  for (std::uint32_t i = 0; i < count; ++i) ApplyEvent(instance, events->get(events, i));
}

}  // namespace formats
