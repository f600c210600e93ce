# SPDX-License-Identifier: GPL-3.0-or-later
# One recipe for every plug-in binary, whatever its format:
#   zeft_plugin_module(TARGET)
# in the folder that holds the format's export lists: exports.map (Linux)
# and exports.def (Windows).
function(zeft_plugin_module target)
  set_target_properties(${target} PROPERTIES PREFIX "")
  if(WIN32)
    # The images are resources of the DLL.
    target_link_libraries(${target} PRIVATE zeft_resources)
    target_sources(${target} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/exports.def)
    return()
  endif()
  # Loads in any host: no undefined symbols, the C++ runtime linked in, and
  # nothing exported but the format's entry points; the runtime's
  # emergency pool is given back when a host unloads the binary.
  set(exports ${CMAKE_CURRENT_SOURCE_DIR}/exports.map)
  target_sources(${target} PRIVATE ${PROJECT_SOURCE_DIR}/platform/linux/release_runtime_pool.cpp)
  target_link_options(${target} PRIVATE
    -Wl,--no-undefined -static-libstdc++ -static-libgcc -Wl,--exclude-libs,ALL
    -Wl,--version-script=${exports})
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${exports})
endfunction()
