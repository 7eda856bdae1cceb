# Checks the installed tree: every file in its place with its mode, and the
# files that point at each other (desktop entry, metainfo, icons, programs)
# agreeing, with the version everywhere the project's.
#   PREFIX       the installed tree
#   SOURCE_DIR   the source tree
#   VERSION      the project version
#   APP_ID       the application id
#   LIBDIR       the library folder under PREFIX
#   PROGRAMS     the programs that were built
#   ICON_SIZES   the rendered icon sizes, empty without an icon drawing
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

# Every folder, the prefix included, and every file with Debian's modes,
# though the install ran under umask 000.
run_checked(COMMAND find ${PREFIX} -printf "%M %P\\n" OUTPUT_VARIABLE listing)
expect_modes("${listing}" "the tree installed under umask 000")

# The generation and race file libraries for other programs.
file(GLOB headers RELATIVE ${SOURCE_DIR}/generation/include
  ${SOURCE_DIR}/generation/include/quillmarch/*.h)
list(TRANSFORM headers PREPEND include/)
set(cmake_dir ${LIBDIR}/cmake/Quillmarch)
expect_files(${PREFIX} ${headers}
  include/quillmarch/race_files.h
  ${LIBDIR}/libquillmarch_generation.a
  ${LIBDIR}/libquillmarch_race_files.a
  ${cmake_dir}/QuillmarchConfig.cmake
  ${cmake_dir}/QuillmarchConfigVersion.cmake
  ${cmake_dir}/QuillmarchTargets.cmake
  ${cmake_dir}/QuillmarchRaceFilesTargets.cmake)

# The documents of both packages.
expect_files(${PREFIX}
  share/doc/quillmarch/copyright share/doc/quillmarch/changelog.gz
  share/doc/quillmarch-dev/copyright share/doc/quillmarch-dev/changelog.gz)
file(STRINGS ${SOURCE_DIR}/packaging/changelog top LIMIT_COUNT 1)
if(NOT top MATCHES "^quillmarch \\(${VERSION}\\) ")
  message(FATAL_ERROR "the changelog's latest entry is not ${VERSION}: ${top}")
endif()

# Each program with its manual page.
foreach(program IN LISTS PROGRAMS)
  expect_files(${PREFIX} bin/${program} share/man/man1/${program}.1.gz)
endforeach()
# With the names tool, the race file guide as a page of section 5 and as
# it is written (check_races_page.cmake looks at both).
if("quillmarch-names" IN_LIST PROGRAMS)
  expect_files(${PREFIX} share/man/man5/quillmarch-races.5.gz
    share/doc/quillmarch/race-files.md)
endif()

if(NOT "quillmarch" IN_LIST PROGRAMS)
  return()
endif()

# The desktop entry and its actions start an installed program, and the
# entry names the icon.
set(desktop share/applications/${APP_ID}.desktop)
set(metainfo share/metainfo/${APP_ID}.metainfo.xml)
expect_files(${PREFIX} ${desktop} ${metainfo})
file(STRINGS ${PREFIX}/${desktop} execs REGEX "^Exec=")
foreach(exec IN LISTS execs)
  string(REGEX REPLACE "^Exec=([^ ]+).*" "\\1" exec "${exec}")
  expect_files(${PREFIX} bin/${exec})
endforeach()
file(STRINGS ${PREFIX}/${desktop} icon REGEX "^Icon=")
if(NOT icon STREQUAL "Icon=${APP_ID}")
  message(FATAL_ERROR "the desktop entry's icon is not ${APP_ID}: ${icon}")
endif()

# The metainfo describes this application, its desktop entry, its programs
# and, as its latest release, this version.
file(READ ${PREFIX}/${metainfo} xml)
expect_contains("${xml}" "<id>${APP_ID}</id>" "the metainfo")
expect_contains("${xml}"
  "<launchable type=\"desktop-id\">${APP_ID}.desktop</launchable>"
  "the metainfo")
string(REGEX MATCHALL "<binary>[^<]*</binary>" binaries "${xml}")
list(TRANSFORM binaries REPLACE "<binary>([^<]*)</binary>" "bin/\\1")
expect_files(${PREFIX} ${binaries})
string(REGEX MATCH "<release version=\"([^\"]*)\"" release "${xml}")
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR
    "the metainfo's latest release is ${CMAKE_MATCH_1}, not ${VERSION}")
endif()

# The icon in the hicolor theme: the drawing, and pictures whose PNG header
# gives the size of their folder.
if(NOT ICON_SIZES)
  return()
endif()
set(icons share/icons/hicolor)
expect_files(${PREFIX} ${icons}/scalable/apps/${APP_ID}.svg)
foreach(size IN LISTS ICON_SIZES)
  set(png ${icons}/${size}x${size}/apps/${APP_ID}.png)
  expect_files(${PREFIX} ${png})
  # Signature (8 bytes), IHDR length and type (8), then width and height.
  file(READ ${PREFIX}/${png} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width)
  string(SUBSTRING "${header}" 40 8 height)
  math(EXPR width "0x${width}")
  math(EXPR height "0x${height}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT width EQUAL size
     OR NOT height EQUAL size)
    message(FATAL_ERROR "${png} is not a ${size}x${size} PNG picture "
                        "(${width}x${height}, signature ${signature})")
  endif()
endforeach()
