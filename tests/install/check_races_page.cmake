# Checks that the race file guide is installed as it is written, with the
# example race files it points to, and that its manual page
# quillmarch-races(5), made from it, says all it says: every heading, every
# line of every example exactly as typed (hyphens, quotes and apostrophes
# that can be copied), and every word.
#   PREFIX      the installed tree
#   SOURCE_DIR  the source tree
include(${CMAKE_CURRENT_LIST_DIR}/common.cmake)

set(guide ${SOURCE_DIR}/docs/race-files.md)
set(installed ${PREFIX}/share/doc/quillmarch/race-files.md)
run_checked(COMMAND ${CMAKE_COMMAND} -E compare_files ${guide} ${installed})
file(GLOB examples RELATIVE ${SOURCE_DIR}/examples/races
  ${SOURCE_DIR}/examples/races/*.toml)
file(GLOB installed_examples RELATIVE
  ${PREFIX}/share/doc/quillmarch/examples/races
  ${PREFIX}/share/doc/quillmarch/examples/races/*)
if(NOT examples OR NOT examples STREQUAL installed_examples)
  message(FATAL_ERROR "the example race files installed are "
                      "\"${installed_examples}\", not \"${examples}\"")
endif()

# The page as man shows it on a terminal 80 columns wide, without
# hyphenation, so that every word stays whole.
run_checked(
  COMMAND ${CMAKE_COMMAND} -E env LC_ALL=C.UTF-8 MANWIDTH=80 MANROFFSEQ=
          man -l --no-hyphenation --no-justification
          ${PREFIX}/share/man/man5/quillmarch-races.5.gz
  OUTPUT_VARIABLE page)

# A ; [ or ] would upset CMake's lists: set aside alike in both texts. The
# page's lines are then compared without their margins.
file(READ ${guide} text)
string(REGEX REPLACE "[][;]" " " text "${text}")
string(REGEX REPLACE "[][;]" " " page "${page}")
string(REGEX REPLACE "[ \t]*\n[ \t]*" "\n" page "${page}")
string(REGEX MATCHALL "[^\n]*\n" lines "${text}")
set(in_code FALSE)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "\n$" "" line "${line}")
  if(line MATCHES "^[ ]*```")
    if(in_code)
      set(in_code FALSE)
    else()
      set(in_code TRUE)
    endif()
  elseif(in_code)
    string(STRIP "${line}" line)
    if(NOT line STREQUAL "")
      expect_contains("${page}" "\n${line}\n" "quillmarch-races(5)")
    endif()
  elseif(line MATCHES "^##+ (.*)$")
    set(heading "${CMAKE_MATCH_1}")
    if(line MATCHES "^## ")
      string(TOUPPER "${heading}" heading)
    endif()
    expect_contains("${page}" "\n${heading}\n" "quillmarch-races(5)")
  endif()
endforeach()

# Every word, in any case (the headings of sections are in capitals), but
# the names of the code blocks' languages.
string(REGEX REPLACE "\n[ ]*```[^\n]*" "\n" text "${text}")
string(TOLOWER "${text}" text)
string(TOLOWER "${page}" page)
string(REGEX MATCHALL "[a-z0-9_]+" words "${text}")
list(REMOVE_DUPLICATES words)
string(REGEX MATCHALL "[a-z0-9_]+" shown_words "${page}")
list(REMOVE_DUPLICATES shown_words)
set(missing)
foreach(word IN LISTS words)
  if(NOT word IN_LIST shown_words)
    list(APPEND missing ${word})
  endif()
endforeach()
if(missing)
  message(FATAL_ERROR "quillmarch-races(5) lacks words of the guide: "
                      "${missing}")
endif()
