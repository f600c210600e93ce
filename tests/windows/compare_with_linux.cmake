# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows build against the Linux build: the Linux test host drives the
# Linux plug-in, then compares its report with the one the Windows test host
# wrote under Wine. The C libraries' pow and exp may differ in the last bits,
# hence a tolerance.
#   cmake -DLINUX_HOST=... -DLINUX_PLUGIN=... -DLINUX_REPORT=... -DWINDOWS_REPORT=...
#         -DTOLERANCE=... -P compare_with_linux.cmake
foreach(file LINUX_HOST LINUX_PLUGIN)
  if(NOT EXISTS "${${file}}")
    message(FATAL_ERROR "${${file}} is missing: build the Linux tree first (make build)")
  endif()
endforeach()
execute_process(COMMAND ${LINUX_HOST} run ${LINUX_PLUGIN} ${LINUX_REPORT} RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the Linux build fails the test host")
endif()
execute_process(COMMAND ${LINUX_HOST} compare ${LINUX_REPORT} ${WINDOWS_REPORT} ${TOLERANCE}
                RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "the Windows build differs from the Linux build")
endif()
