# Debian packages made by CPack (`make package`), one per install component:
#
#   quillmarch      the programs and their desktop integration (Runtime)
#   quillmarch-dev  the generation library for other programs (Development)
#
# The programs' library dependencies are worked out by dpkg-shlibdeps from
# the binaries themselves; only what is loaded at run time without being
# linked is named by hand.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quillmarch)
set(CPACK_PACKAGE_VENDOR Kelvaris)
set(CPACK_PACKAGE_CONTACT "Kelvaris <info@kelvaris.net>")
set(CPACK_PACKAGE_HOMEPAGE_URL https://www.kelvaris.net)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_THREADS 0)
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/packaging/cpack_project.cmake)

set(CPACK_DEB_COMPONENT_INSTALL ON)
set(CPACK_COMPONENTS_ALL Runtime Development)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

# CPackDeb puts a summary that differs from CPack's default in front of every
# component's description; at the default, each description below brings its
# own first line.
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_NAME} built using CMake")

set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME quillmarch)
# A helper for players rather than a game itself, and installed in /usr/bin,
# where Debian's games section would want /usr/games.
set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION utils)
if(TARGET quillmarch)
  # Qt loads its platform plugins at run time, so no library dependency
  # shows them; the title is set in Gotico Antiqua and the texts in
  # Liberation Sans.
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS
    "qt6-qpa-plugins, fonts-gotico-antiqua, fonts-liberation2")
endif()
set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
"fantasy character names for tabletop role-playing games
Quillmarch makes up character names for six fantasy races: Gnomish,
Halfling, Dragon, Sundrak, Eshk'Var and Drow. Each name comes with a
translation that glosses every piece of it, so that a player can make up
what the name means.

The package holds the desktop program and quillmarch-names, a command-line
tool for batches of names and for reading a name off real dice.")

set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME quillmarch-dev)
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
# The race file library links toml++; the generation library alone does
# not need it.
set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_RECOMMENDS libtomlplusplus-dev)
set(CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
"fantasy character name generators for C++ programs
The Quillmarch generation library makes up character names for six fantasy
races, each with a translation that glosses every piece of the name. It
needs only the C++20 standard library, and the same seed gives the same
names on every machine. A second library reads races that users write in
TOML race files (with toml++).

The package holds the static libraries, their headers and a CMake package:
find_package(Quillmarch) gives the targets Quillmarch::generation and
Quillmarch::race_files.")

include(CPack)
