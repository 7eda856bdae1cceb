# Installs the build tree into a fresh prefix, as `cmake --install` does for
# a user.
#   BUILD_DIR  the build tree
#   PREFIX     the scratch prefix, emptied first
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${PREFIX})
run_checked(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
  OUTPUT_VARIABLE log)
