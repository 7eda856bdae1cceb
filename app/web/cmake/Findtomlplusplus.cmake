# toml++ for the WebAssembly build (HeaderOnly.cmake), header-only: the
# Debian package's CMake package links its native library.
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake)
quillmarch_header_only(tomlplusplus tomlplusplus::tomlplusplus toml++/toml.h
  TOML_HEADER_ONLY=1)
