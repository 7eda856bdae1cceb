# Renders every installed manual page the way man does and fails on any
# warning from the formatter (a typo in a request, a bad escape, a line that
# cannot be set).
#   PREFIX  the installed tree
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(GLOB pages ${PREFIX}/share/man/man*/*.gz)
if(NOT pages)
  message(FATAL_ERROR "no manual pages under ${PREFIX}/share/man")
endif()
foreach(page IN LISTS pages)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANROFFSEQ= MANWIDTH=80
            man --warnings -E UTF-8 -l -Tutf8 -Z ${page}
    OUTPUT_QUIET ERROR_VARIABLE warnings RESULT_VARIABLE status)
  if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
    message(FATAL_ERROR "${page} (status ${status}):\n${warnings}")
  endif()
endforeach()
