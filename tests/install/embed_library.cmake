# Builds the example program in a project that adds the Quillmarch source
# tree with add_subdirectory, and runs it.
#   SOURCE_DIR  Quillmarch's sources
#   BUILD       a scratch build folder, emptied first
#   GENERATOR   the CMake generator
#   CXX, CXX_FLAGS, LINK_FLAGS  the build's compiler and flags
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${BUILD})
# Qt is switched off: the library alone must not ask for it.
run_checked(COMMAND ${CMAKE_COMMAND} -S ${CMAKE_CURRENT_LIST_DIR}/embed
  -B ${BUILD} -G ${GENERATOR} -DCMAKE_CXX_COMPILER=${CXX}
  -DQUILLMARCH_SOURCE_DIR=${SOURCE_DIR}
  "-DCMAKE_CXX_FLAGS=${CXX_FLAGS}" "-DCMAKE_EXE_LINKER_FLAGS=${LINK_FLAGS}"
  -DCMAKE_DISABLE_FIND_PACKAGE_Qt6=ON -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON
  OUTPUT_VARIABLE log)
run_checked(COMMAND ${CMAKE_COMMAND} --build ${BUILD} OUTPUT_VARIABLE log)
run_checked(COMMAND ${BUILD}/quillmarch-example 42 OUTPUT_VARIABLE names)
string(REGEX MATCHALL "[^\n]+" lines "${names}")
list(LENGTH lines count)
if(count LESS 2)
  message(FATAL_ERROR "expected a name for each race and one more, got "
                      "${count}:\n${names}")
endif()
