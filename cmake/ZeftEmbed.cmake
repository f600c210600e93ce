# SPDX-License-Identifier: GPL-3.0-or-later
# zeft_embed_blobs(<target> <prefix> FILES <file>...)
#
# Builds each file into <target> as read-only data. C++ reaches file i as
#   extern "C" const unsigned char <prefix>_<i>_begin[], <prefix>_<i>_end[];
# The symbols are hidden so the plug-in still exports only its entry points.
enable_language(ASM)

function(zeft_embed_blobs target prefix)
  cmake_parse_arguments(EMBED "" "" "FILES" ${ARGN})
  if(WIN32)
    set(section ".section .rdata,\"dr\"")
  else()
    set(section ".section .rodata")
  endif()
  set(asm "${section}\n")
  set(index 0)
  foreach(file IN LISTS EMBED_FILES)
    get_filename_component(path "${file}" ABSOLUTE)
    foreach(edge begin end)
      set(symbol_${edge} "${prefix}_${index}_${edge}")
      if(WIN32)
        set(hide_${edge} "")
      else()
        set(hide_${edge} ".hidden ${symbol_${edge}}\n")
      endif()
    endforeach()
    string(APPEND asm
      ".balign 16\n.global ${symbol_begin}\n${hide_begin}${symbol_begin}:\n"
      ".incbin \"${path}\"\n"
      ".global ${symbol_end}\n${hide_end}${symbol_end}:\n")
    math(EXPR index "${index} + 1")
  endforeach()
  if(NOT WIN32)
    string(APPEND asm ".section .note.GNU-stack,\"\",@progbits\n")
  endif()
  set(out "${CMAKE_CURRENT_BINARY_DIR}/${prefix}_blobs.S")
  file(GENERATE OUTPUT "${out}" CONTENT "${asm}")
  # Source properties belong to a directory: set them where the target lives,
  # so that a changed file rebuilds the object even when called from a subfolder.
  set_source_files_properties("${out}" TARGET_DIRECTORY ${target}
                              PROPERTIES OBJECT_DEPENDS "${EMBED_FILES}")
  target_sources(${target} PRIVATE "${out}")
endfunction()
