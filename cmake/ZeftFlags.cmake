# SPDX-License-Identifier: GPL-3.0-or-later
# Warnings are errors in the developers' and CI's builds (the Makefile's test
# targets turn ZEFT_WERROR on); a user's build with a newer compiler must not
# stop at a warning that compiler has newly learnt.
option(ZEFT_WERROR "Treat compiler warnings as errors" OFF)
add_library(zeft_flags INTERFACE)
target_compile_options(zeft_flags INTERFACE -Wall -Wextra $<$<BOOL:${ZEFT_WERROR}>:-Werror>)

# The effect's output is checked bit for bit against a model of its
# arithmetic: no contraction into FMA and no value-changing optimisation.
add_library(zeft_strict_fp INTERFACE)
target_compile_options(zeft_strict_fp INTERFACE -ffp-contract=off -fno-fast-math)

if(ZEFT_SANITIZE)
  string(REPLACE ";" "," _zeft_san "${ZEFT_SANITIZE}")
  add_compile_options(-fsanitize=${_zeft_san} -fno-omit-frame-pointer -fno-sanitize-recover=all)
  add_link_options(-fsanitize=${_zeft_san})
endif()

if(ZEFT_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
