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

#include <cstdint>
#include <optional>

#include "quillmarch/race.h"
#include "quillmarch/races.h"

namespace quillmarch {

// Counting stops, and reports that it cannot count, once it has tried this
// many pieces' texts in all (a second or two of work), or at once when one
// shape's word alone has more spellings than that.
inline constexpr std::uint64_t kMaxCountingSteps = 100'000'000;

// The exact number of different names `race` can make, or nothing when it
// cannot be counted exactly:
// - counting would take more than kMaxCountingSteps steps, or hold more
//   than about two million different words in one set (some 100 MB): words
//   that begin with different characters are held apart, so this is met
//   only where most words share a first character;
// - the number does not fit 64 bits;
// - CheckDescription finds a fault in the description, or a piece's table
//   has a roll that no row covers (the engine then keeps the piece before's
//   text, which the count does not follow).
// Names whose words are independent are counted without writing them out,
// so a race of six words of a thousand names each counts 10^18 at once.
// Takes a few seconds at most; safe to call from several threads at once.
std::optional<std::uint64_t> DistinctNameCount(const RaceDescription& race);

// The same for a built-in race, worked out on the first call for the race
// (Dragon's takes a moment: its one-word shapes alone spell nearly a
// million words) and kept for later calls. Safe to call from several
// threads. Throws std::out_of_range for a value that names no race.
std::uint64_t DistinctNameCount(Race race);

}  // namespace quillmarch

#endif  // QUILLMARCH_DISTINCT_NAMES_H_
