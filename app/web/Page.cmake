# The browser page in a native build: made with the web preset in a folder
# of this build (web/), so that the tests open it and the install ships it.
# QUILLMARCH_WEB_PAGE is where it is.
set(QUILLMARCH_WEB_BINARY_DIR ${PROJECT_BINARY_DIR}/web)
set(QUILLMARCH_WEB_PAGE ${QUILLMARCH_WEB_BINARY_DIR}/app/web/quillmarch.html)
# Always run: the nested build knows what is out of date.
add_custom_target(quillmarch_page ALL
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}
    -DBINARY=${QUILLMARCH_WEB_BINARY_DIR} -DPAGE=${QUILLMARCH_WEB_PAGE}
    -P ${PROJECT_SOURCE_DIR}/app/web/cmake/BuildPage.cmake
  BYPRODUCTS ${QUILLMARCH_WEB_PAGE}
  COMMENT "Building the browser page (web preset)"
  USES_TERMINAL
  VERBATIM)
