# Runs scripts/quiet-ctest, as `make test` does, over a fixture project of
# a passing, a failing and a skipped test: only the failure's line and
# ctest's summary come out, ctest's status comes back, and a failed run
# names the log that holds the rest.
#   SCRIPT     scripts/quiet-ctest
#   FIXTURE    the fixture project
#   BUILD      a scratch build folder for it
#   GENERATOR  the CMake generator
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${BUILD})
run_checked(COMMAND ${CMAKE_COMMAND} -S ${FIXTURE} -B ${BUILD} -G ${GENERATOR}
  OUTPUT_VARIABLE ignored)

# Runs the script with `arguments` in the fixture's build folder and sets
# `out` and `status`.
function(quiet_ctest)
  execute_process(COMMAND bash ${SCRIPT} --output-on-failure ${ARGN}
    WORKING_DIRECTORY ${BUILD}
    OUTPUT_VARIABLE stdout ERROR_QUIET RESULT_VARIABLE result)
  set(out "${stdout}" PARENT_SCOPE)
  set(status "${result}" PARENT_SCOPE)
endfunction()

quiet_ctest()
if(status EQUAL 0)
  message(FATAL_ERROR "a failed test run gave status 0:\n${out}")
endif()
foreach(left_out IN ITEMS "Start " " Passed " "Skipped " "what the failed test printed")
  string(FIND "${out}" "${left_out}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the output holds \"${left_out}\":\n${out}")
  endif()
endforeach()
string(REGEX MATCHALL "[^\n]*Test +#[0-9]+:[^\n]*" results "${out}")
if(NOT results MATCHES "^ *[0-9]+/3 Test +#2: fails [.]+[*]+Failed ")
  message(FATAL_ERROR "not the failed test's line alone:\n${out}")
endif()
expect_contains("${out}" "\n67% tests passed, 1 tests failed out of 3\n"
  "the failed run's output")
if(NOT out MATCHES "\nThe following tests FAILED:\n\t +2 - fails \\(Failed\\)\n")
  message(FATAL_ERROR "the summary does not list the failed test:\n${out}")
endif()
if(NOT out MATCHES
   "\nThe output of every test is in Testing/Temporary/LastTest.log [^\n]*\n$")
  message(FATAL_ERROR "the failed run does not end naming its log:\n${out}")
endif()
file(READ ${BUILD}/Testing/Temporary/LastTest.log log)
expect_contains("${log}" "what the failed test printed" "the log")

quiet_ctest(-R passes)
if(NOT status EQUAL 0
   OR NOT out MATCHES "^100% tests passed, 0 tests failed out of 1\n")
  message(FATAL_ERROR "the passing run (status ${status}) is not ctest's "
                      "summary alone:\n${out}")
endif()
