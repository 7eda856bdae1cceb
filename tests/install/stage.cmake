# Installs the build tree into a fresh prefix, as `cmake --install` does for
# a user, under umask 000: what the install leaves to the umask shows then.
#   BUILD_DIR  the build tree
#   PREFIX     the scratch prefix, emptied first
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${PREFIX})
# `cmake --install` lists the files it installed in the build tree's
# install_manifest.txt, which users read to remove their own install again:
# the stage's list must not take its place.
set(manifest ${BUILD_DIR}/install_manifest.txt)
set(kept ${PREFIX}-install_manifest.txt)
file(REMOVE ${kept})
if(EXISTS ${manifest})
  file(RENAME ${manifest} ${kept})
endif()
# Under umask 000, which check_tree.cmake's look at the modes then shows.
execute_process(
  COMMAND ${UNDER_UMASK_000} ${CMAKE_COMMAND} --install ${BUILD_DIR}
          --prefix ${PREFIX}
  OUTPUT_VARIABLE stdout ERROR_VARIABLE stderr RESULT_VARIABLE status)
if(EXISTS ${kept})
  file(RENAME ${kept} ${manifest})
else()
  file(REMOVE ${manifest})
endif()
if(NOT status EQUAL 0)
  message(FATAL_ERROR "`cmake --install` failed (${status}):\n${stdout}\n${stderr}")
endif()
