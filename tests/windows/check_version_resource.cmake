# SPDX-License-Identifier: GPL-3.0-or-later
# Reads the plug-in's resources back with windres: the six images (DATA 0 to
# 5) and a version resource that carries the release version, which Windows
# shows in the DLL's properties.
#   cmake -DWINDRES=<windres> -DDLL=<ZEFT.dll> -DVERSION=<x.y.z>
#         [-DFORMAT=<VST3> -DFILE_NAME=<ZEFT.vst3>] -P check_version_resource.cmake
# FORMAT and FILE_NAME default to the VST 2.4 plug-in's.
execute_process(COMMAND ${WINDRES} -i ${DLL} -O rc OUTPUT_VARIABLE dump RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "${WINDRES} cannot read the resources of ${DLL}")
endif()

string(REGEX MATCHALL "\n[0-9]+ \"DATA\"\n" images "${dump}")
string(REGEX REPLACE "[^0-9;]" "" images "${images}")
if(NOT images STREQUAL "0;1;2;3;4;5")
  message(FATAL_ERROR "DATA resources are '${images}', not 0 to 5")
endif()

if(NOT FORMAT)
  set(FORMAT "VST 2.4")
  set(FILE_NAME ZEFT.dll)
endif()
string(REPLACE "." ", " numbers "${VERSION}")
set(expected
  " FILEVERSION ${numbers}, 0\n"
  " PRODUCTVERSION ${numbers}, 0\n"
  " FILETYPE 0x2\n"  # a DLL
  "VALUE \"FileVersion\", \"${VERSION}\"\n"
  "VALUE \"ProductVersion\", \"${VERSION}\"\n"
  "VALUE \"ProductName\", \"ZEFT\"\n"
  "VALUE \"FileDescription\", \"ZEFT leveling compressor (${FORMAT} plug-in)\"\n"
  "VALUE \"LegalCopyright\", \"Copyright (C) "
  "VALUE \"OriginalFilename\", \"${FILE_NAME}\"\n")
foreach(line IN LISTS expected)
  string(FIND "${dump}" "${line}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the version resource lacks '${line}':\n${dump}")
  endif()
endforeach()
message(STATUS "DATA ${images} and version ${VERSION}")
