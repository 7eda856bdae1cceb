// How many different names each race can make.
//
// Every race draws from finite tables, so it can make only so many
// different names. The count is of different strings: two roll sequences
// that spell the same name (two syllable pairs that run together into the
// same word) count once.
#ifndef QUILLMARCH_DISTINCT_NAMES_H_
#define QUILLMARCH_DISTINCT_NAMES_H_

#include <cstdint>

#include "quillmarch/races.h"

namespace quillmarch {

// The exact number of different names `race` can make. Worked out from the
// tables and the race's name shapes on the first call for a race (Dragon's
// takes a moment: its one-word shapes alone spell nearly a million words)
// and kept for later calls. Safe to call from several threads.
std::uint64_t DistinctNameCount(Race race);

}  // namespace quillmarch

#endif  // QUILLMARCH_DISTINCT_NAMES_H_
