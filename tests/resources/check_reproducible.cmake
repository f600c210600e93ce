# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the artwork generator at each scale into SCRATCH and compares each
# image with the committed one under RESOURCES, byte for byte.
file(REMOVE_RECURSE ${SCRATCH})
foreach(scale 1 1.5 2)
  if(scale STREQUAL "1")
    set(folder zeft_gfx)
  else()
    set(folder zeft_gfx@${scale}x)
  endif()
  file(MAKE_DIRECTORY ${SCRATCH}/${folder})
  execute_process(COMMAND ${GENERATOR} ${SCRATCH}/${folder} ${FONTS} ${scale}
                  RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "the generator failed at ${scale}x: ${status}")
  endif()
  foreach(name bg.png bigpot.png prepot.png needles.png opt.png optbut.png)
    execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${SCRATCH}/${folder}/${name}
                            ${RESOURCES}/${folder}/${name}
                    RESULT_VARIABLE differs)
    if(NOT differs EQUAL 0)
      message(SEND_ERROR
              "${folder}/${name} differs from a fresh drawing; rebuild the zeft_artwork target")
    endif()
  endforeach()
endforeach()
