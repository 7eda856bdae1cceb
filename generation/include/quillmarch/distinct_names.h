// How many different names a race can make.
//
// Every race draws from finite tables, so it can make only so many
// different names. The count is of different strings, as the engine writes
// them (capitals included): two roll sequences that spell the same name
// (two syllable pairs that run together into the same word, two shapes
// that give the same word) count once.
//
//   std::optional<std::uint64_t> n = quillmarch::DistinctNameCount(race);
//   if (!n) { /* too many to count exactly */ }
#ifndef QUILLMARCH_DISTINCT_NAMES_H_
#define QUILLMARCH_DISTINCT_NAMES_H_

#include <cstddef>
#include <cstdint>
#include <optional>

#include "quillmarch/race.h"
#include "quillmarch/races.h"

namespace quillmarch {

// Counting stops, and reports that it cannot count, once it has taken this
// many steps in all (a step is a piece's text tried or an item of a state
// sorted, and a word looked up in a set is six: about a second of work), or
// at once when one shape's word alone has more spellings than that.
inline constexpr std::uint64_t kMaxCountingSteps = 30'000'000;
// ... or once what it holds at one time (words, states, counts worked out)
// would pass this many bytes.
inline constexpr std::size_t kMaxCountingBytes = std::size_t{96} << 20;

// The exact number of different names `race` can make, or nothing when it
// cannot be counted exactly:
// - counting would take more than kMaxCountingSteps steps or hold more than
//   kMaxCountingBytes bytes;
// - the number does not fit 64 bits, which a shape whose words can each be
//   read one way only shows at once;
// - CheckDescription finds a fault in the description, or a piece's table
//   has a roll that no row covers (the engine then keeps the piece before's
//   text, which the count does not follow).
// Shapes that spell the same names (the same tables, joins, capitals and
// re-draw rules) are counted once, and names whose words are independent
// are counted without writing them out, so a race of six words of a
// thousand names each counts 10^18 at once. Safe to call from several
// threads at once.
std::optional<std::uint64_t> DistinctNameCount(const RaceDescription& race);

// The same for a built-in race, worked out on the first call for the race
// (Dragon's takes a moment: its one-word shapes alone spell nearly a
// million words) and kept for later calls. Safe to call from several
// threads. Throws std::out_of_range for a value that names no race.
std::uint64_t DistinctNameCount(Race race);

}  // namespace quillmarch

#endif  // QUILLMARCH_DISTINCT_NAMES_H_
