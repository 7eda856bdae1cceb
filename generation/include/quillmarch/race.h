// A race described as data, and the one engine that makes its names.
//
// A race has tables, and shapes of names: with a pattern die, each shape
// holds a band of its rolls; without one, the race has a single shape. A
// shape lists the pieces of a name in the order they are drawn. Each piece
// is looked up in a table and says how it joins the name, whether it is
// capitalised and glossed, and which earlier pieces of the shape it must
// differ from (it is drawn again, roll after roll, while it equals any of
// them). The translation glosses the glossed pieces, or is one fixed
// sentence.
//
//   quillmarch::RandomSource source(42);
//   quillmarch::GeneratedName name;
//   quillmarch::GenerateName(quillmarch::InfoFor(Race::kDrow).description(),
//                            source, name);
//
// The built-in races' descriptions are in the registry (races.h); a race
// file's is made at run time (race_files.h). Both go through the same
// engine: a built-in race's description carries steps specialised for it
// when the library is compiled.
#ifndef QUILLMARCH_RACE_H_
#define QUILLMARCH_RACE_H_

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "quillmarch/roll_source.h"
#include "quillmarch/tables.h"

namespace quillmarch {

// How a piece joins the name.
enum class Join : std::uint8_t {
  kWord,      // starts a word: the name's first, or one after a blank
  kContinue,  // continues the current word, nothing in between
  kEpithet,   // follows ", "
};

// How a piece's text is capitalised where it stands in the name.
enum class Capital : std::uint8_t {
  kAsStored,  // as the table stores it
  kFirst,     // its first character a-z made A-Z
  // The same, but a text that opens with an apostrophe capitalises the
  // letter after it ("'n" is written "'N"): an apostrophe has no capital.
  kFirstPastApostrophe,
};

// One piece of a shape.
struct Piece {
  const RangeTable* table = nullptr;
  Join join = Join::kWord;
  Capital capital = Capital::kFirst;
  bool glossed = true;
  // Bit i set: drawn again while its text equals the text of the shape's
  // piece i, compared as the tables store them.
  std::uint32_t differs_from = 0;
  // What the piece is, for a player: "syllable", "father's name". Its roll
  // is "the syllable roll" in messages.
  std::string_view label;

  // The common pieces: a word's first piece (capitalised, glossed), one
  // that continues the word, and an epithet after a comma (neither
  // capitalised nor glossed).
  static constexpr Piece Word(const RangeTable& table, std::string_view label) {
    return {&table, Join::kWord, Capital::kFirst, true, 0, label};
  }
  static constexpr Piece Continue(const RangeTable& table,
                                  std::string_view label) {
    return {&table, Join::kContinue, Capital::kAsStored, true, 0, label};
  }
  static constexpr Piece Epithet(const RangeTable& table,
                                 std::string_view label) {
    return {&table, Join::kEpithet, Capital::kAsStored, false, 0, label};
  }
  constexpr Piece DiffersFrom(std::initializer_list<int> earlier) const {
    Piece piece = *this;
    for (const int i : earlier) piece.differs_from |= std::uint32_t{1} << i;
    return piece;
  }
  constexpr Piece WithCapital(Capital c) const {
    Piece piece = *this;
    piece.capital = c;
    return piece;
  }
  constexpr Piece Unglossed() const {
    Piece piece = *this;
    piece.glossed = false;
    return piece;
  }
};

// A shape of name: the pattern rolls low..high that give it (0-0 for a race
// without a pattern die) and its pieces in draw order.
struct Shape {
  int low = 0;
  int high = 0;
  std::span<const Piece> pieces;
};

// One of a race's tables, as a dice sheet names it.
struct RaceTable {
  const RangeTable* table = nullptr;
  std::string_view title;  // "Halfling syllables"
  std::string_view holds;  // what a row's text is: "Syllable"
};

// The engine's steps specialised for one of the library's built-in races
// when the library is compiled. Only the library makes them.
struct BuiltInSteps;

struct RaceDescription {
  std::string_view id;     // "eshkvar": lower-case, for command lines
  std::string_view title;  // "Eshk'Var": as the program shows it
  std::span<const RaceTable> tables;
  // The die of the pattern roll, the name's first roll, which picks the
  // shape; 0 when the race has one shape.
  int pattern_die = 0;
  std::span<const Shape> shapes;
  // The one translation of every name; empty when the translation glosses
  // the glossed pieces.
  std::string_view fixed_translation;
  // Set on the library's built-in races, whose names are then made by steps
  // specialised for them; empty on any other race, which the engine walks
  // as data. Either way the names are the same. A copy keeps the steps
  // while its shapes, pattern die and translation are the original's; a
  // copy with other ones is walked as data.
  const BuiltInSteps* built_in_steps = nullptr;
};

// A shape holds at most this many pieces, so that re-draw rules fit a
// 32-bit mask.
inline constexpr std::size_t kMaxPieces = 32;

// What is wrong with a description, in a game master's words, or empty:
// the message of CheckRace's fault (race_check.h), which says what it
// checks.
std::string CheckDescription(const RaceDescription& race);

// The shape that a pattern roll gives, or nullptr (a race with one shape
// gives it for any roll).
const Shape* ShapeForRoll(const RaceDescription& race, int roll);

// The result of one name: the name and its translation.
struct GeneratedName {
  std::string name;
  std::string translation;

  friend bool operator==(const GeneratedName&, const GeneratedName&) = default;
};

// Makes one name of `race` from `source` into `out`, reusing its buffers.
// When a roll throws, `out` keeps what it held.
void GenerateName(const RaceDescription& race, RollSource& source,
                  GeneratedName& out);

// Told what each roll of a name is for, before the roll is made.
class DrawWatcher {
 public:
  virtual ~DrawWatcher() = default;
  // `piece` is the piece whose rolls follow (its re-draws included), or
  // nullptr for the pattern roll.
  virtual void Drawing(const Piece* piece) = 0;
};

// GenerateName, telling `watcher` what the rolls are for as they are made:
// for replays that name each draw ("the second syllable roll").
void GenerateName(const RaceDescription& race, RollSource& source,
                  GeneratedName& out, DrawWatcher& watcher);

}  // namespace quillmarch

// The checks of a description, FirstStallingPiece among them, which this
// header has always declared.
#include "quillmarch/race_check.h"  // IWYU pragma: export

#endif  // QUILLMARCH_RACE_H_
