cmake_minimum_required(VERSION 3.25)
# Makes the one-file page (PAGE) from its shell (SHELL), style (CSS),
# script (JS) and the module em++ made (MODULE_JS and the .wasm beside it).
# The WebAssembly goes in gzip-compressed and in base64, which the page's
# script unpacks with the browser's DecompressionStream: the plain base64
# of the module would be a third larger than the module, and the page is
# to stay within 1 MB.
cmake_path(REPLACE_EXTENSION MODULE_JS .wasm OUTPUT_VARIABLE wasm)
set(packed ${PAGE}.wasm.gz)
execute_process(COMMAND ${GZIP} -9 -n -c ${wasm} OUTPUT_FILE ${packed}
  RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "gzip failed: ${status}")
endif()
execute_process(COMMAND ${BASE64} -w 0 ${packed}
  OUTPUT_VARIABLE PAGE_WASM RESULT_VARIABLE status)
if(status)
  message(FATAL_ERROR "base64 failed: ${status}")
endif()
file(REMOVE ${packed})
# Each part in the place the shell marks for it, its text as it is.
file(READ ${SHELL} page)
foreach(part CSS JS MODULE_JS)
  file(READ ${${part}} text)
  string(REPLACE "@PAGE_${part}@" "${text}" page "${page}")
endforeach()
string(REPLACE "@PAGE_WASM@" "${PAGE_WASM}" page "${page}")
file(WRITE ${PAGE} "${page}")
