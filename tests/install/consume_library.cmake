# Builds the example programs against the installed libraries, as another
# project would, and runs them.
#   PREFIX       the installed tree
#   LIBDIR       the library folder under PREFIX
#   EXAMPLE_DIR  the example's sources
#   BUILD        a scratch build folder, emptied first
#   GENERATOR    the CMake generator
#   CXX          the C++ compiler
#   CXX_FLAGS    the build's compiler flags, and
#   LINK_FLAGS   its linker flags: a library built with sanitizers needs
#                their runtimes in the program that links it
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${BUILD})
# Qt is switched off: the library's package must not ask for it.
run_checked(COMMAND ${CMAKE_COMMAND} -S ${EXAMPLE_DIR} -B ${BUILD}
  -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_PREFIX_PATH=${PREFIX}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
  -DCMAKE_FIND_USE_PACKAGE_REGISTRY=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON
  OUTPUT_VARIABLE log)
file(STRINGS ${BUILD}/CMakeCache.txt found REGEX "^Quillmarch_DIR:")
if(NOT found MATCHES "=${PREFIX}/${LIBDIR}/cmake/Quillmarch$")
  message(FATAL_ERROR "the example found another Quillmarch: ${found}")
endif()
run_checked(COMMAND ${CMAKE_COMMAND} --build ${BUILD} OUTPUT_VARIABLE log)

# A name for each race and one more, each "Race: Name (Translation - ...)";
# the same seed gives the same names on a second run.
set(example ${BUILD}/quillmarch-example)
run_checked(COMMAND ${example} 42 OUTPUT_VARIABLE first)
run_checked(COMMAND ${example} 42 OUTPUT_VARIABLE second)
run_checked(COMMAND ${example} OUTPUT_VARIABLE unseeded)
if(NOT first STREQUAL second)
  message(FATAL_ERROR "seed 42 gave\n${first}\nthen\n${second}")
endif()
foreach(output IN ITEMS first unseeded)
  string(REGEX MATCHALL "[^\n]+" lines "${${output}}")
  list(LENGTH lines count)
  if(count LESS 2)
    message(FATAL_ERROR "expected a name for each race and one more, got "
                        "${count}:\n${${output}}")
  endif()
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^[A-Z][A-Za-z']+: [^ ].* \\(Translation - .+\\)$")
      message(FATAL_ERROR "not a name with its translation: ${line}")
    endif()
  endforeach()
endforeach()

# Bulk lines: as many as asked, each a name, a tab and its translation.
run_checked(COMMAND ${example} 42 5 OUTPUT_VARIABLE bulk)
expect_lines("${bulk}" 5 "^[A-Z][^\t]*\t[^\t]+ = [^\t]+$"
  "a name, a tab and a translation")

# A race file's names, and a broken file's one line and exit status 2.
set(race_file ${BUILD}/quillmarch-race-file)
if(NOT EXISTS ${race_file})
  message(FATAL_ERROR "the package gave no Quillmarch::race_files")
endif()
run_checked(COMMAND ${race_file} ${EXAMPLE_DIR}/races/reedfolk.toml 42 4
  OUTPUT_VARIABLE reedfolk)
expect_lines("${reedfolk}" 4 "^[A-Z][a-z]+[^\t]*\t[A-Z][a-z]+ = [^\t]+$"
  "a Reedfolk name and translation")
file(WRITE ${BUILD}/broken.toml "title = \"Broken\"\n[tables.a]\ndie = 0\n")
execute_process(COMMAND ${race_file} ${BUILD}/broken.toml
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 2 OR NOT out STREQUAL ""
   OR NOT err STREQUAL "${BUILD}/broken.toml:3:7: a die has 1 to 1000 sides, not 0\n")
  message(FATAL_ERROR
    "a broken race file gave status ${status}, output \"${out}\" and "
    "error \"${err}\"")
endif()
