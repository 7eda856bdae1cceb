// Reads a generated name back into the shape and table rows it was made
// from, by the race's description alone, and checks it: well-formed UTF-8
// text with single blanks inside, a shape of the race whose pieces, joined
// and capitalised as the shape says, spell the name, a translation that
// glosses exactly the glossed pieces (each as written into the name, " = ",
// its row's meaning, joined by ". ") or is the fixed sentence, and no piece
// equal to one that it must differ from.
//
// The reading is independent of the engine: it tries every row of every
// piece's table against the name, so it also finds names that the engine
// could only make by a fault. A roll that no row covers leaves a pick over
// from before; such names are not read.
#ifndef QUILLMARCH_TESTS_SUPPORT_NAME_CHECK_H_
#define QUILLMARCH_TESTS_SUPPORT_NAME_CHECK_H_

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch::testing {

struct ReadPiece {
  const Piece* piece = nullptr;  // of the description
  const RangeRow* row = nullptr;
};

struct NameReading {
  std::size_t shape = 0;  // the first of the race's shapes that reads it
  std::array<ReadPiece, kMaxPieces> pieces{};
  std::size_t piece_count = 0;
};

// Checks `generated` as a name of `race` and fills `reading`. Returns what
// is wrong with the name, or an empty text when nothing is.
std::string CheckName(const RaceDescription& race,
                      const GeneratedName& generated, NameReading& reading);

// Whether no name can tell the two shapes apart: the same tables, joins,
// capitals and glosses piece by piece (their re-draw rules may differ).
bool ReadAlike(const Shape& a, const Shape& b);

// Strict UTF-8: no stray, overlong or truncated sequences, no surrogates,
// nothing above U+10FFFF.
bool IsValidUtf8(std::string_view text);

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_SUPPORT_NAME_CHECK_H_
