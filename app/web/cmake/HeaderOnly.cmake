# The header-only libraries of the WebAssembly build, found in the build
# machine's /usr/include. The Debian packages' own CMake packages would add
# /usr/include itself, whose C library headers must not reach em++, or (for
# toml++) link the machine's native library; so each library's folder is
# linked alone into a folder of the build, which the targets name.
#
#   quillmarch_header_only(NAME TARGET HEADER DEFINITIONS...)
#
# finds the folder that holds HEADER (as "CLI/CLI.hpp"), and makes the
# imported target TARGET over it.
function(quillmarch_header_only name target header)
  string(REGEX REPLACE "/.*" "" folder "${header}")
  find_path(${name}_ROOT ${header} PATHS /usr/include NO_DEFAULT_PATH
    NO_CMAKE_FIND_ROOT_PATH)
  if(NOT ${name}_ROOT)
    if(${name}_FIND_REQUIRED)
      message(FATAL_ERROR "${name}: no ${header} in /usr/include")
    endif()
    set(${name}_FOUND FALSE PARENT_SCOPE)
    return()
  endif()
  set(links ${CMAKE_BINARY_DIR}/header_only)
  file(MAKE_DIRECTORY ${links})
  file(CREATE_LINK ${${name}_ROOT}/${folder} ${links}/${folder} SYMBOLIC)
  if(NOT TARGET ${target})
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set_target_properties(${target} PROPERTIES
      INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${links}
      INTERFACE_INCLUDE_DIRECTORIES ${links}
      INTERFACE_COMPILE_DEFINITIONS "${ARGN}")
  endif()
  set(${name}_FOUND TRUE PARENT_SCOPE)
endfunction()
