# Builds the Debian packages, checks their dependencies, unpacks them into a
# scratch root, runs the unpacked names tool and has lintian look for errors
# and warnings, the packages built under umask 000 and every mode checked.
#   CPACK      the cpack program
#   BUILD_DIR  the build tree
#   OUT        a scratch folder for the packages, emptied first
#   VERSION    the project version
#   PROGRAMS   the programs that were built
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

file(REMOVE_RECURSE ${OUT})
# Under umask 000, so that a mode the packages take from the umask shows.
run_checked(
  COMMAND ${UNDER_UMASK_000} ${CPACK} --config ${BUILD_DIR}/CPackConfig.cmake
          -B ${OUT}
  OUTPUT_VARIABLE log ERROR_VARIABLE errors)
# cpack's own progress only ("CPack: ..."): no CMake status line, warning or
# error, as "CPACK_DEBIAN_PACKAGE_DEPENDS not set" for the library package.
string(REGEX MATCHALL "(^|\n)(-- |CMake )[^\n]*" notes "${log}\n${errors}")
if(notes)
  message(FATAL_ERROR "cpack said more than its progress:\n${log}\n${errors}")
endif()
run_checked(COMMAND dpkg --print-architecture OUTPUT_VARIABLE arch)
string(STRIP "${arch}" arch)
set(runtime ${OUT}/quillmarch_${VERSION}_${arch}.deb)
set(development ${OUT}/quillmarch-dev_${VERSION}_${arch}.deb)
expect_files(/ ${runtime} ${development})

# Library dependencies come from dpkg-shlibdeps, with versions; what Qt and
# the title loads at run time is named by hand.
run_checked(COMMAND dpkg-deb --field ${runtime} Depends
  OUTPUT_VARIABLE depends)
set(expected "libc6 (>= " "libstdc++6 (>= ")
if("quillmarch" IN_LIST PROGRAMS)
  list(APPEND expected "libqt6widgets6 (>= " "libqt6svg6 (>= "
    qt6-qpa-plugins fonts-gotico-antiqua fonts-liberation2)
endif()
foreach(dependency IN LISTS expected)
  expect_contains("${depends}" "${dependency}" "Depends of ${runtime}")
endforeach()

# Every folder and file of both packages with Debian's modes.
foreach(deb IN ITEMS ${runtime} ${development})
  run_checked(COMMAND dpkg-deb --contents ${deb} OUTPUT_VARIABLE contents)
  string(REGEX REPLACE "([^ \n]+) [^\n]* \\./([^\n]*)" "\\1 \\2" listing
    "${contents}")
  expect_modes("${listing}" "${deb}")
endforeach()

# Unpacked, the packages hold a working names tool and the library package.
set(root ${OUT}/root)
foreach(deb IN ITEMS ${runtime} ${development})
  run_checked(COMMAND dpkg --extract ${deb} ${root})
endforeach()
expect_files(${root}
  usr/share/man/man1/quillmarch-names.1.gz
  usr/share/man/man5/quillmarch-races.5.gz
  usr/share/doc/quillmarch/race-files.md
  usr/share/doc/quillmarch/copyright
  usr/include/quillmarch/generation.h
  usr/include/quillmarch/race_files.h
  usr/lib/cmake/Quillmarch/QuillmarchConfig.cmake)
run_checked(COMMAND ${root}/usr/bin/quillmarch-names --version
  OUTPUT_VARIABLE version)
expect_contains("${version}" "${VERSION}" "the packaged --version")
run_checked(COMMAND ${root}/usr/bin/quillmarch-names --list
  OUTPUT_VARIABLE races)
run_checked(COMMAND ${BUILT} --list OUTPUT_VARIABLE expected)
if(NOT races STREQUAL expected)
  message(FATAL_ERROR "the packaged --list gives \"${races}\", not \"${expected}\"")
endif()

# Lintian's warnings fail the test as its errors do.
run_checked(COMMAND lintian --fail-on warning ${runtime} ${development}
  OUTPUT_VARIABLE findings)
if(NOT findings STREQUAL "")
  message("${findings}")
endif()
