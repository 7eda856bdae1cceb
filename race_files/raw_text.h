// Checks of a race file's raw text, made before toml++ reads it or after it
// has refused it: what toml++ cannot be trusted with (bytes that are no
// UTF-8, nesting deep enough to run its recursion off the stack), and the
// common slips whose toml++ message would not tell a game master what to
// change.
#ifndef QUILLMARCH_RACE_FILES_RAW_TEXT_H_
#define QUILLMARCH_RACE_FILES_RAW_TEXT_H_

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "quillmarch/race_files.h"

namespace quillmarch::race_file {

// How deep keys, table headers, lists in [ ] and tables in { } may nest,
// counted together: a dotted key or header adds one for each part, a list
// or table one. A race file needs six at most (pieces = [ { differs_from =
// [ ... ] } ] under [[shapes]]); toml++ recurses once for each level, so a
// file of thousands would overflow the stack.
inline constexpr int kMaxNesting = 16;

// A fault of the raw text, with its place: line and column from 1, the
// column in characters, as toml++ counts them.
struct TextFault {
  int line = 0;
  int column = 0;
  std::string message;
};

// The first byte of `text` that is not UTF-8, or nothing.
std::optional<TextFault> FirstNonUtf8(std::string_view text);

// The first place where `text`, read as TOML, nests deeper than
// kMaxNesting, or nothing. `text` is UTF-8; a text that is not TOML is
// read as far as it can be and may pass, for toml++ to refuse.
std::optional<TextFault> FirstTooDeep(std::string_view text);

// What toml++'s error at `line`:`column` of `text` most likely is, in the
// guide's words, for the slips it words badly: a range of rolls without
// quotes (rolls = 1-6), a control character inside a text in quotes.
// Nothing for any other error.
std::optional<TextFault> ExplainTomlSlip(std::string_view text, int line,
                                         int column);

}  // namespace quillmarch::race_file

#endif  // QUILLMARCH_RACE_FILES_RAW_TEXT_H_
