cmake_minimum_required(VERSION 3.25)
# Builds the browser page with the web preset into BINARY, for a native
# build that tests and installs it (app/web/Page.cmake). Run at build time,
# so that em++ is looked for on every build: a machine that gets
# emscripten after its first build (scripts/setup test) builds the page
# from then on, and one without it builds everything else and says so.
find_program(EMXX em++)
if(NOT EMXX)
  message(STATUS "No em++ (Debian's emscripten): the browser page is not "
    "built, nor tested; scripts/setup test installs it")
  file(REMOVE ${PAGE})
  return()
endif()
if(NOT EXISTS ${BINARY}/build.ninja OR
   ${SOURCE}/CMakePresets.json IS_NEWER_THAN ${BINARY}/build.ninja)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset web -B ${BINARY}
    WORKING_DIRECTORY ${SOURCE} OUTPUT_QUIET RESULT_VARIABLE status)
  if(status)
    message(FATAL_ERROR "configuring the web preset failed: ${status}")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY}
  --target quillmarch_web RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "building the browser page failed: ${status}")
endif()
