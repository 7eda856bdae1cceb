# Helpers shared by the install test scripts.
cmake_minimum_required(VERSION 3.25)

# Runs a command and stops the test when it fails; its output goes into
# the variable `out` when given (OUTPUT_VARIABLE out), else to the log, and
# its standard error into ERROR_VARIABLE's when given.
function(run_checked)
  cmake_parse_arguments(PARSE_ARGV 0 arg ""
    "OUTPUT_VARIABLE;ERROR_VARIABLE;WORKING_DIRECTORY" "COMMAND")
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
  if(arg_ERROR_VARIABLE)
    set(${arg_ERROR_VARIABLE} "${stderr}" PARENT_SCOPE)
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

# Runs `command...` under umask 000, so that any mode left to the umask
# comes out world-writable; the arguments are passed on as they are.
set(UNDER_UMASK_000 sh -c "umask 000 && exec \"$@\"" umask-000)

# Stops the test unless every line of `listing`, a mode as `ls -l` writes it
# (drwxr-xr-x), a blank and a path, has the mode Debian wants: 0755 for
# folders and for what is in a bin/ folder, 0644 for every other file.
function(expect_modes listing what)
  string(REGEX MATCHALL "[^\n]+" lines "${listing}")
  if(NOT lines)
    message(FATAL_ERROR "no files in ${what}")
  endif()
  set(wrong)
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^([^ ]+) (.*)$")
      message(FATAL_ERROR "not a mode and a path: ${line}")
    endif()
    set(mode ${CMAKE_MATCH_1})
    set(path ${CMAKE_MATCH_2})
    if(mode MATCHES "^d")
      set(expected drwxr-xr-x)
    elseif(path MATCHES "(^|/)bin/[^/]+$")
      set(expected -rwxr-xr-x)
    else()
      set(expected -rw-r--r--)
    endif()
    if(NOT mode STREQUAL expected)
      list(APPEND wrong "${mode} ${path} (not ${expected})")
    endif()
  endforeach()
  if(wrong)
    list(JOIN wrong "\n  " wrong)
    message(FATAL_ERROR "wrong modes in ${what}:\n  ${wrong}")
  endif()
endfunction()
