# What `cmake --install` puts where, in two components:
#
#   Runtime      the two programs, the browser page, the desktop entry, the
#                icon in the hicolor theme, the AppStream metainfo, the manual
#                pages, the race file guide with its examples and the package
#                documents
#   Development  the generation and race file libraries, their headers and
#                their CMake package, so that `find_package(Quillmarch)` gives
#                Quillmarch::generation and Quillmarch::race_files
#
# Package.cmake turns the two components into Debian packages.
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

# Folders that the install makes get 0755 whatever the umask of whoever
# installs or packages; files and programs get 0644 and 0755 from install()
# itself. CPack takes the folders' modes from here too.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE
  GROUP_READ GROUP_EXECUTE
  WORLD_READ WORLD_EXECUTE)

set(QUILLMARCH_APP_ID net.kelvaris.Quillmarch)
set(QUILLMARCH_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
# Files made at build time for installing: compressed manual pages and
# documents, rendered icons, the CMake package files.
set(QUILLMARCH_STAGING_DIR ${PROJECT_BINARY_DIR}/packaging)

find_program(GZIP_EXECUTABLE gzip REQUIRED)

# Compresses `source` into the staging folder as `name`.gz at build time and
# appends the result to the list variable `outputs`.
function(quillmarch_gzip source name outputs)
  set(copy ${QUILLMARCH_STAGING_DIR}/${name})
  add_custom_command(
    OUTPUT ${copy}.gz
    COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
    COMMAND ${GZIP_EXECUTABLE} -9nf ${copy}
    DEPENDS ${source}
    COMMENT "Compressing ${name}"
    VERBATIM)
  set(${outputs} ${${outputs}} ${copy}.gz PARENT_SCOPE)
endfunction()

# --- Programs and their documents --------------------------------------------

set(staged_files)
foreach(program quillmarch quillmarch-names)
  if(TARGET ${program})
    install(TARGETS ${program}
      RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT Runtime)
    # The manual pages are written by hand; only the version is filled in.
    configure_file(${QUILLMARCH_PACKAGING_DIR}/${program}.1.in
      ${QUILLMARCH_STAGING_DIR}/man/${program}.1 @ONLY)
    quillmarch_gzip(${QUILLMARCH_STAGING_DIR}/man/${program}.1 ${program}.1
      staged_files)
    install(FILES ${QUILLMARCH_STAGING_DIR}/${program}.1.gz
      DESTINATION ${CMAKE_INSTALL_MANDIR}/man1 COMPONENT Runtime)
  endif()
endforeach()

# The race file guide, with the names tool that reads race files: as it is
# in the documentation folder, with the example race files it points to
# below it, and made into the manual page quillmarch-races(5), the place
# of a file format, at build time, so that the guide is the one text.
if(TARGET quillmarch-names)
  set(guide ${PROJECT_SOURCE_DIR}/docs/race-files.md)
  set(page ${QUILLMARCH_STAGING_DIR}/man/quillmarch-races.5)
  add_custom_command(
    OUTPUT ${page}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${guide}
            -DTEMPLATE=${QUILLMARCH_PACKAGING_DIR}/quillmarch-races.5.in
            -DOUTPUT=${page} -DPROJECT_VERSION=${PROJECT_VERSION}
            -P ${QUILLMARCH_PACKAGING_DIR}/markdown_to_man.cmake
    DEPENDS ${guide} ${QUILLMARCH_PACKAGING_DIR}/quillmarch-races.5.in
            ${QUILLMARCH_PACKAGING_DIR}/markdown_to_man.cmake
    COMMENT "Making quillmarch-races(5) from the race file guide"
    VERBATIM)
  quillmarch_gzip(${page} quillmarch-races.5 staged_files)
  install(FILES ${QUILLMARCH_STAGING_DIR}/quillmarch-races.5.gz
    DESTINATION ${CMAKE_INSTALL_MANDIR}/man5 COMPONENT Runtime)
  install(FILES ${guide}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmarch COMPONENT Runtime)
  install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/races
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quillmarch/examples
    COMPONENT Runtime FILES_MATCHING PATTERN "*.toml")
endif()

# Every Debian package carries its copyright and changelog in its own
# documents folder; the plain install gets them too.
quillmarch_gzip(${QUILLMARCH_PACKAGING_DIR}/changelog changelog staged_files)
foreach(component Runtime Development)
  if(component STREQUAL "Runtime")
    set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quillmarch)
  else()
    set(doc_dir ${CMAKE_INSTALL_DATADIR}/doc/quillmarch-dev)
  endif()
  install(FILES ${QUILLMARCH_PACKAGING_DIR}/copyright
                ${QUILLMARCH_STAGING_DIR}/changelog.gz
    DESTINATION ${doc_dir} COMPONENT ${component})
endforeach()

# --- The browser page --------------------------------------------------------

# Quillmarch for any system with a browser, one file that opens from the
# disk (app/web/Page.cmake); a machine without em++ builds none.
if(QUILLMARCH_WEB_PAGE)
  install(FILES ${QUILLMARCH_WEB_PAGE}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/quillmarch COMPONENT Runtime OPTIONAL)
endif()

# --- Desktop integration -----------------------------------------------------

if(TARGET quillmarch)
  install(FILES ${QUILLMARCH_PACKAGING_DIR}/${QUILLMARCH_APP_ID}.desktop
    DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT Runtime)
  install(FILES ${QUILLMARCH_PACKAGING_DIR}/${QUILLMARCH_APP_ID}.metainfo.xml
    DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT Runtime)

  # The icon: the window icon's vector drawing as the scalable icon, and
  # rendered at the fixed sizes of the hicolor theme, the sizes below 32
  # from its simplified drawing as the window icon does.
  set(icon_svg ${PROJECT_SOURCE_DIR}/app/artwork/icon.svg)
  set(icon_small_svg ${PROJECT_SOURCE_DIR}/app/artwork/icon_small.svg)
  set(QUILLMARCH_ICON_SIZES 16 22 24 32 48 64 128 256)
  if(EXISTS ${icon_svg})
    find_program(RSVG_CONVERT_EXECUTABLE rsvg-convert REQUIRED)
    set(icons_dir ${CMAKE_INSTALL_DATADIR}/icons/hicolor)
    install(FILES ${icon_svg} RENAME ${QUILLMARCH_APP_ID}.svg
      DESTINATION ${icons_dir}/scalable/apps COMPONENT Runtime)
    foreach(size IN LISTS QUILLMARCH_ICON_SIZES)
      set(drawing ${icon_svg})
      if(size LESS 32)
        set(drawing ${icon_small_svg})
      endif()
      set(png ${QUILLMARCH_STAGING_DIR}/icons/${size}/${QUILLMARCH_APP_ID}.png)
      add_custom_command(
        OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory
                ${QUILLMARCH_STAGING_DIR}/icons/${size}
        COMMAND ${RSVG_CONVERT_EXECUTABLE} --width ${size} --height ${size}
                --format png --output ${png} ${drawing}
        DEPENDS ${drawing}
        COMMENT "Rendering the ${size}x${size} icon"
        VERBATIM)
      list(APPEND staged_files ${png})
      install(FILES ${png}
        DESTINATION ${icons_dir}/${size}x${size}/apps COMPONENT Runtime)
    endforeach()
  else()
    # The drawing is not there yet: look again once its folder changes.
    message(STATUS "Quillmarch: no app/artwork/icon.svg yet, "
                   "installing without an icon")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
      ${PROJECT_SOURCE_DIR}/app/artwork)
  endif()
endif()

add_custom_target(quillmarch_staged_files ALL DEPENDS ${staged_files})

# --- The generation library as a CMake package -------------------------------

set(QUILLMARCH_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/Quillmarch)

set_target_properties(quillmarch_generation PROPERTIES EXPORT_NAME generation)
install(TARGETS quillmarch_generation EXPORT QuillmarchTargets
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/generation/include/quillmarch
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT Development
  FILES_MATCHING PATTERN "*.h")
install(EXPORT QuillmarchTargets NAMESPACE Quillmarch::
  DESTINATION ${QUILLMARCH_CMAKE_DIR} COMPONENT Development)

# The race file library in an export set of its own: it needs toml++, which
# the package then looks for only for programs that can use it.
if(TARGET quillmarch_race_files)
  set_target_properties(quillmarch_race_files PROPERTIES
    EXPORT_NAME race_files)
  install(TARGETS quillmarch_race_files EXPORT QuillmarchRaceFilesTargets
    ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT Development)
  install(FILES ${PROJECT_SOURCE_DIR}/race_files/include/quillmarch/race_files.h
    DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/quillmarch COMPONENT Development)
  install(EXPORT QuillmarchRaceFilesTargets NAMESPACE Quillmarch::
    DESTINATION ${QUILLMARCH_CMAKE_DIR} COMPONENT Development)
endif()

configure_package_config_file(
  ${CMAKE_CURRENT_LIST_DIR}/QuillmarchConfig.cmake.in
  ${QUILLMARCH_STAGING_DIR}/QuillmarchConfig.cmake
  INSTALL_DESTINATION ${QUILLMARCH_CMAKE_DIR})
# Seeded names stay the same within a major version.
write_basic_package_version_file(
  ${QUILLMARCH_STAGING_DIR}/QuillmarchConfigVersion.cmake
  VERSION ${PROJECT_VERSION}
  COMPATIBILITY SameMajorVersion)
install(FILES ${QUILLMARCH_STAGING_DIR}/QuillmarchConfig.cmake
              ${QUILLMARCH_STAGING_DIR}/QuillmarchConfigVersion.cmake
  DESTINATION ${QUILLMARCH_CMAKE_DIR} COMPONENT Development)

include(${CMAKE_CURRENT_LIST_DIR}/Package.cmake)
