# Helpers shared by the install test scripts.
cmake_minimum_required(VERSION 3.25)

# Runs a command and stops the test when it fails; its output goes into
# the variable `out` when given (OUTPUT_VARIABLE out), else to the log.
function(run_checked)
  cmake_parse_arguments(PARSE_ARGV 0 arg "" "OUTPUT_VARIABLE;WORKING_DIRECTORY"
    "COMMAND")
  if(NOT arg_WORKING_DIRECTORY)
    set(arg_WORKING_DIRECTORY .)
  endif()
  execute_process(COMMAND ${arg_COMMAND}
    WORKING_DIRECTORY ${arg_WORKING_DIRECTORY}
    OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    list(JOIN arg_COMMAND " " command)
    message(FATAL_ERROR
      "`${command}` failed (${status}):\n${stdout}\n${stderr}")
  endif()
  if(arg_OUTPUT_VARIABLE)
    set(${arg_OUTPUT_VARIABLE} "${stdout}" PARENT_SCOPE)
  elseif(NOT stdout STREQUAL "" OR NOT stderr STREQUAL "")
    message("${stdout}${stderr}")
  endif()
endfunction()

# Stops the test unless every named file exists under `root`.
function(expect_files root)
  set(missing)
  foreach(file IN LISTS ARGN)
    if(NOT EXISTS ${root}/${file})
      list(APPEND missing ${file})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing "\n  " missing)
    message(FATAL_ERROR "missing under ${root}:\n  ${missing}")
  endif()
endfunction()

# Stops the test unless `text` holds `part`.
function(expect_contains text part what)
  string(FIND "${text}" "${part}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what} lacks \"${part}\":\n${text}")
  endif()
endfunction()

# Stops the test unless `text` is `count` lines, each matching `pattern`;
# `what` says what a line should be.
function(expect_lines text count pattern what)
  string(REGEX MATCHALL "[^\n]+" lines "${text}")
  list(LENGTH lines found)
  if(NOT found EQUAL count)
    message(FATAL_ERROR "expected ${count} lines, ${what}, got ${found}:\n${text}")
  endif()
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "${pattern}")
      message(FATAL_ERROR "not ${what}: ${line}")
    endif()
  endforeach()
endfunction()
