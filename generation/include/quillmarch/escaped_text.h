// Text the user gave, shown in a message so that it cannot steer the
// terminal, break the line or turn it around: written once for the names
// tool, the race files and the desktop program.
//
//   quillmarch::Quoted("eshk'var")   // "'eshk'var'"
//   quillmarch::Quoted("a\tb\x1b")   // "'a\\tb\\x1b'"
//   quillmarch::Quoted("\xe2\x80\xae:9",
//                      {.upper_case_hex = true})  // "'\\u202E:9'"
//
// Only the standard library is needed.
#ifndef QUILLMARCH_ESCAPED_TEXT_H_
#define QUILLMARCH_ESCAPED_TEXT_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmarch {

// The length in bytes of the control character that starts at byte `at` of
// the UTF-8 `text`, or 0 when none does. Control characters are those a
// name may not hold, since names are written one to a line and shown as
// they are: the C0 codes and DEL, the C1 codes (U+0080 to U+009F, among
// them a terminal's control sequence introducer and a line break), the
// line and paragraph separators U+2028 and U+2029, the bidirectional
// controls (U+202A to U+202E, U+2066 to U+2069) and U+FEFF.
std::size_t ControlCharacterAt(std::string_view text, std::size_t at);

// How Escaped writes an escape and counts it towards the cut. The names
// tool keeps the defaults; the desktop program writes "\x1B" and "\u202E"
// and counts each escape as one character.
struct EscapeStyle {
  bool upper_case_hex = false;  // A-F rather than a-f
  // An escape counts as one character rather than as the characters it is
  // written with ("\t" as 1 rather than 2).
  bool escape_counts_as_one = false;
};

// `text` as a message shows what the user gave: a backslash doubled, tab,
// newline and carriage return as \t, \n and \r, other control characters
// (NUL included) and bytes that are no UTF-8 as \xHH, the other control
// characters of ControlCharacterAt (C1, U+2028, U+202E, U+FEFF, ...) as
// \uXXXX. Cut with "..." after `max_characters` characters.
std::string Escaped(std::string_view text, std::size_t max_characters,
                    EscapeStyle style = {});

// `text` escaped, cut to 40 characters and in single quotes: every message
// quotes what the user gave this way.
std::string Quoted(std::string_view text, EscapeStyle style = {});

}  // namespace quillmarch

#endif  // QUILLMARCH_ESCAPED_TEXT_H_
