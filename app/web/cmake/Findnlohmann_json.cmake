# nlohmann/json for the WebAssembly build (HeaderOnly.cmake).
include(${CMAKE_CURRENT_LIST_DIR}/HeaderOnly.cmake)
quillmarch_header_only(nlohmann_json nlohmann_json::nlohmann_json
  nlohmann/json.hpp)
