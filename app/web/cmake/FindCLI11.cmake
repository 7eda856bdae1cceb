# CLI11 for the WebAssembly build (HeaderOnly.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake)
quillmarch_header_only(CLI11 CLI11::CLI11 CLI/CLI.hpp)
