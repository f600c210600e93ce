# SPDX-License-Identifier: GPL-3.0-or-later
# What the test programs need when they are cross-built for Windows and run
# under Wine (through CMAKE_CROSSCOMPILING_EMULATOR).

# Debian has no MinGW build of GoogleTest: build it from its sources.
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)

# stb's image reader, compiled here since Debian's libstb is built for Linux.
add_library(zeft_stb STATIC ${CMAKE_CURRENT_LIST_DIR}/stb_image.c)
target_include_directories(zeft_stb SYSTEM PUBLIC ${ZEFT_STB_INCLUDE})

# Areas of Linux-only tests (zeft-host is a Linux program); within the other
# areas, each CMakeLists.txt keeps its Linux-only tests out itself.
set(zeft_linux_only_test_areas host validator ardour scripts)
