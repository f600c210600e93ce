# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the plug-in's PE headers: it must export exactly VSTPluginMain, main
# and MAIN, with main at VSTPluginMain's address (or, given EXPORTS, exactly
# those names), and import only system DLLs (anything else would be missing
# on a user's machine).
#   cmake -DOBJDUMP=<objdump> -DDLL=<ZEFT.dll> [-DEXPORTS=a;b;c] -P check_exports.cmake
execute_process(COMMAND ${OBJDUMP} -p ${DLL} OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${OBJDUMP} cannot read ${DLL}")
endif()

# Export address table: "[ i] +base[ n] <rva> Export RVA".
string(REGEX MATCHALL "\\[ *[0-9]+\\] \\+base\\[ *[0-9]+\\] [0-9a-f]+ Export RVA" rows "${dump}")
foreach(row IN LISTS rows)
  string(REGEX REPLACE "^\\[ *([0-9]+)\\].* ([0-9a-f]+) Export RVA$" "\\1;\\2" pair "${row}")
  list(GET pair 0 index)
  list(GET pair 1 rva_${index})
endforeach()

# Name table: "[ i] <name>", i indexing the address table.
string(REGEX MATCH "\\[Ordinal/Name Pointer\\] Table\n(\t\\[ *[0-9]+\\] [^\n]+\n)*" names "${dump}")
string(REGEX MATCHALL "\\[ *[0-9]+\\] [^\n]+" name_rows "${names}")
set(exported "")
foreach(row IN LISTS name_rows)
  string(REGEX REPLACE "^\\[ *([0-9]+)\\] (.*)$" "\\1;\\2" pair "${row}")
  list(GET pair 0 index)
  list(GET pair 1 name)
  list(APPEND exported ${name})
  set(address_of_${name} "${rva_${index}}")
endforeach()

list(SORT exported)
if(EXPORTS)
  list(SORT EXPORTS)
  if(NOT exported STREQUAL "${EXPORTS}")
    message(FATAL_ERROR "exports are '${exported}', not '${EXPORTS}'")
  endif()
else()
  if(NOT exported STREQUAL "MAIN;VSTPluginMain;main")
    message(FATAL_ERROR "exports are '${exported}', not MAIN, VSTPluginMain and main")
  endif()
  if(NOT address_of_main STREQUAL address_of_VSTPluginMain)
    message(FATAL_ERROR "main is at ${address_of_main}, VSTPluginMain at ${address_of_VSTPluginMain}")
  endif()
endif()

string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
foreach(row IN LISTS imports)
  string(REGEX REPLACE "^DLL Name: " "" library "${row}")
  string(TOLOWER "${library}" library)
  if(NOT library MATCHES "^(kernel32|user32|gdi32|msvcrt)\\.dll$")
    message(FATAL_ERROR "imports ${library}, which is not a system DLL")
  endif()
endforeach()
message(STATUS "exports: ${exported}; imports: ${imports}")
