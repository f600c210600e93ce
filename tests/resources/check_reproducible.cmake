# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the artwork generator into SCRATCH and compares each image with the
# committed one in COMMITTED, byte for byte.
file(REMOVE_RECURSE ${SCRATCH})
file(MAKE_DIRECTORY ${SCRATCH})
execute_process(COMMAND ${GENERATOR} ${SCRATCH} ${FONTS} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the generator failed: ${status}")
endif()
foreach(name bg.png bigpot.png prepot.png needles.png opt.png optbut.png)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${name} ${COMMITTED}/${name}
                  RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(SEND_ERROR "${name} differs from a fresh drawing; rebuild the zeft_artwork target")
  endif()
endforeach()
