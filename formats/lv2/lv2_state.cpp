// SPDX-License-Identifier: GPL-3.0-or-later
#include "formats/lv2/lv2_state.h"

#include <cstdint>
#include <vector>

#include "formats/lv2/lv2_plugin.h"

namespace formats::lv2 {
namespace {

// Stores the plug-in's chunk as the state's one property, flagged as plain bytes the host may copy
// and move between machines; every exception is caught here so none leaves through the C
// interface.
LV2_State_Status Save(LV2_Handle handle, LV2_State_Store_Function store,
                      LV2_State_Handle state, std::uint32_t, const LV2_Feature* const*) noexcept {
  try {
    auto& plugin = *static_cast<Lv2Plugin*>(handle);
    // A key of 0 means no URID was mapped for the chunk property, so there is nothing to store it
    // under.
    if (plugin.chunkKey() == 0) return LV2_STATE_ERR_NO_FEATURE;
    const std::vector<std::uint8_t> chunk = plugin.State();
    // An empty chunk is reported as a failure rather than stored as an empty property.
    if (chunk.empty()) return LV2_STATE_ERR_UNKNOWN;
    return store(state, plugin.chunkKey(), chunk.data(), chunk.size(), plugin.chunkType(),
                 LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

// Hands the stored chunk back to the plug-in only after checking that the property exists and
// carries the chunk type the plug-in mapped.
LV2_State_Status Restore(LV2_Handle handle, LV2_State_Retrieve_Function retrieve,
                         LV2_State_Handle state, std::uint32_t,
                         const LV2_Feature* const*) noexcept {
  try {
    auto& plugin = *static_cast<Lv2Plugin*>(handle);
    if (plugin.chunkKey() == 0) return LV2_STATE_ERR_NO_FEATURE;
    std::size_t size = 0;
    std::uint32_t type = 0;
    std::uint32_t flags = 0;
    const void* data = retrieve(state, plugin.chunkKey(), &size, &type, &flags);
    if (data == nullptr) return LV2_STATE_ERR_NO_PROPERTY;
    if (type != plugin.chunkType()) return LV2_STATE_ERR_BAD_TYPE;
    // Bytes that are not ZEFT's state are refused, and change nothing.
    if (!plugin.Restore(static_cast<const std::uint8_t*>(data), size)) {
      return LV2_STATE_ERR_UNKNOWN;
    }
    return LV2_STATE_SUCCESS;
  } catch (...) {
    return LV2_STATE_ERR_UNKNOWN;
  }
}

}  // namespace

// Save and Restore fill the interface's save and restore slots, in that order.
const LV2_State_Interface kStateInterface = {Save, Restore};

}  // namespace formats::lv2
