// Capitals and lower case of letters, as Unicode maps them: written once
// for the library, the race files and the names tool, so that a piece's
// capital, a label's lower case and a title found in any case agree.
//
//   quillmarch::CapitalizedFirst("élan")   // "Élan"
//   quillmarch::CapitalizedFirst("ǆemal")  // "ǅemal": title case, not "Ǆ"
//   quillmarch::CapitalizedFirst("ßar")    // "Ssar"
//   quillmarch::LowerCased("Ölüm Name")    // "ölüm name"
//
// Every script with cases is covered (Latin, Greek, Cyrillic, Armenian,
// Georgian, ... with their accents), by a table generated from Unicode's
// data. A first letter takes Unicode's full title case, that of
// SpecialCasing where it has one: "ß", which has no capital of one letter
// in title case, becomes "Ss", and "ŉ" "ʼN". No rule of a language
// (Turkish dotless i) or of context (Greek final sigma) applies, so that a
// name is the same in every locale. Text that is not UTF-8 is left as it is.
#ifndef QUILLMARCH_LETTER_CASE_H_
#define QUILLMARCH_LETTER_CASE_H_

#include <cstddef>
#include <string>
#include <string_view>

namespace quillmarch {

// `text` with its first character in title case and the rest as it is.
std::string CapitalizedFirst(std::string_view text);

// `text` with every character in lower case.
std::string LowerCased(std::string_view text);

// Whether `a` and `b` are the same once both are lower-cased.
bool SameIgnoringCase(std::string_view a, std::string_view b);

namespace internal {

// The most bytes that a character's title case takes beyond its own
// ("ΐ", two bytes, is "Ϊ́", six).
inline constexpr std::size_t kMaxCapitalGrowth = 4;

// Writes the title case of the character at `text` in place: `size` is the
// bytes from `text` to its text's end, and `tail` bytes more after them
// move with the text. Returns how many bytes longer the text is (less than
// 0 when shorter). There must be room for kMaxCapitalGrowth bytes more.
std::ptrdiff_t CapitalizeInPlace(char* text, std::size_t size,
                                 std::size_t tail);

}  // namespace internal
}  // namespace quillmarch

#endif  // QUILLMARCH_LETTER_CASE_H_
