# Runs the installed quillmarch-names: the race list, the version, the
# manual pages that --help and --export point to, and every example of its
# manual page that shows its output, which must come out exactly as shown.
#   PREFIX    the installed tree
#   MAN_PAGE  the manual page source
#   VERSION   the project version
#   BUILT     the names tool of the build tree, whose races the installed
#             one must list
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)
set(tool ${PREFIX}/bin/quillmarch-names)
# No user's race files: the built-in races alone.
set(ENV{XDG_CONFIG_HOME} ${PREFIX}/no-config)

run_checked(COMMAND ${tool} --list OUTPUT_VARIABLE races)
run_checked(COMMAND ${BUILT} --list OUTPUT_VARIABLE expected)
if(NOT races STREQUAL expected OR races STREQUAL "")
  message(FATAL_ERROR "--list gives \"${races}\", not \"${expected}\"")
endif()
# Each race listed makes a name.
string(REGEX REPLACE "\t[^\n]*" "" ids "${races}")
string(REGEX MATCHALL "[^\n]+" ids "${ids}")
foreach(id IN LISTS ids)
  run_checked(COMMAND ${tool} ${id} --seed 1 OUTPUT_VARIABLE name)
  expect_contains("${name}" "(Translation - " "a ${id} name")
endforeach()

run_checked(COMMAND ${tool} --version OUTPUT_VARIABLE version)
expect_contains("${version}" "${VERSION}" "--version")

# --help and --export's header send a user to an installed manual page,
# not to the source tree.
run_checked(COMMAND ${tool} --help OUTPUT_VARIABLE help)
run_checked(COMMAND ${tool} --export dragon OUTPUT_VARIABLE exported)
foreach(what IN ITEMS help exported)
  string(REGEX MATCHALL "man [a-z-]+" pages "${${what}}")
  if(NOT pages OR "${${what}}" MATCHES "docs/")
    message(FATAL_ERROR "the ${what} text names no manual page, or the "
                        "source's docs/:\n${${what}}")
  endif()
  foreach(page IN LISTS pages)
    string(REGEX REPLACE "^man " "" page "${page}")
    file(GLOB found ${PREFIX}/share/man/man*/${page}.*.gz)
    if(NOT found)
      message(FATAL_ERROR "the ${what} text names `man ${page}`, "
                          "which is not installed")
    endif()
  endforeach()
endforeach()

# An example is a ".EX" block whose first line is "$ command" and whose
# further lines are its output.
file(STRINGS ${MAN_PAGE} lines)
set(in_example OFF)
set(command "")
set(checked 0)
foreach(line IN LISTS lines)
  string(REPLACE "\\-" "-" line "${line}")
  string(REPLACE "\\(aq" "'" line "${line}")
  if(line STREQUAL ".EX")
    set(in_example ON)
    set(command "")
    set(output "")
  elseif(line STREQUAL ".EE")
    if(command AND NOT output STREQUAL "")
      separate_arguments(words UNIX_COMMAND "${command}")
      list(POP_FRONT words program)
      run_checked(COMMAND ${PREFIX}/bin/${program} ${words}
        OUTPUT_VARIABLE actual)
      if(NOT actual STREQUAL output)
        message(FATAL_ERROR "`${command}` gives\n${actual}\nnot, as the "
                            "manual page shows,\n${output}")
      endif()
      math(EXPR checked "${checked} + 1")
    endif()
    set(in_example OFF)
  elseif(in_example AND command STREQUAL "")
    string(REGEX REPLACE "^\\$ " "" command "${line}")
  elseif(in_example)
    string(APPEND output "${line}\n")
  endif()
endforeach()
if(checked EQUAL 0)
  message(FATAL_ERROR "no example with its output in ${MAN_PAGE}")
endif()
