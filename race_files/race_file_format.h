// The words of the race file format that the loader and the exporter share:
// keys, the values of join and capital, and what a key left out means. Kept
// in one place so that an exported file always loads back as it was.
#ifndef QUILLMARCH_RACE_FILES_RACE_FILE_FORMAT_H_
#define QUILLMARCH_RACE_FILES_RACE_FILE_FORMAT_H_

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "quillmarch/letter_case.h"
#include "quillmarch/race.h"

namespace quillmarch::race_file {

inline constexpr std::array<std::string_view, 5> kRaceKeys{
    "title", "pattern_die", "translation", "shapes", "tables"};
inline constexpr std::array<std::string_view, 4> kTableKeys{"title", "holds",
                                                            "die", "rows"};
inline constexpr std::array<std::string_view, 2> kShapeKeys{"rolls", "pieces"};
inline constexpr std::array<std::string_view, 6> kPieceKeys{
    "table", "join", "capital", "gloss", "label", "differs_from"};

inline constexpr std::array<std::pair<std::string_view, Join>, 3> kJoins{{
    {"word", Join::kWord},
    {"continue", Join::kContinue},
    {"epithet", Join::kEpithet},
}};
inline constexpr std::array<std::pair<std::string_view, Capital>, 3> kCapitals{{
    {"first", Capital::kFirst},
    {"none", Capital::kAsStored},
    {"past-apostrophe", Capital::kFirstPastApostrophe},
}};

template <typename Words, typename Value>
constexpr std::string_view WordFor(const Words& words, Value value) {
  for (const auto& [word, v] : words) {
    if (v == value) return word;
  }
  return {};
}

// A piece's capital and gloss when the file leaves them out, as the
// library's common pieces have them: a word capitalised and glossed, a
// piece that continues a word glossed, an epithet neither. A race with a
// fixed translation glosses nothing.
constexpr Capital DefaultCapital(Join join) {
  return join == Join::kWord ? Capital::kFirst : Capital::kAsStored;
}
constexpr bool DefaultGloss(Join join, bool fixed_translation) {
  return !fixed_translation && join != Join::kEpithet;
}

// What a table holds when the file does not say: "Text".
inline constexpr std::string_view kDefaultHolds = "Text";

// A piece's label when the file does not say: what its table holds, in
// lower case ("Syllable" gives "syllable", "Épée" "épée").
inline std::string DefaultLabel(std::string_view holds) {
  return LowerCased(holds);
}

// A table's title when the file does not say: the race's title and the
// table's key, hyphens and underscores as blanks ("Sea-elf given names").
inline std::string DefaultTableTitle(std::string_view race_title,
                                     std::string_view key) {
  std::string title(race_title);
  title += ' ';
  for (const char c : key) title += (c == '-' || c == '_') ? ' ' : c;
  return title;
}

}  // namespace quillmarch::race_file

#endif  // QUILLMARCH_RACE_FILES_RACE_FILE_FORMAT_H_
