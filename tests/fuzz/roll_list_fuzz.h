// Fuzzing of roll lists and their replay, the path of --rolls: the input's
// first byte picks a race (the built-in ones, then a race whose rare row
// sits behind a re-draw rule), the rest is a roll list as a user types it.
// Whatever it holds, parsing and replaying it must give either one line
// that says what is wrong, or the name those rolls make; and every list
// the tool prints for a name must replay to that very name.
#ifndef QUILLMARCH_TESTS_FUZZ_ROLL_LIST_FUZZ_H_
#define QUILLMARCH_TESTS_FUZZ_ROLL_LIST_FUZZ_H_

#include <cstddef>
#include <cstdint>

#include "quillmarch/race.h"

namespace quillmarch::testing {

// Checks the input as above; aborts with a message on the first broken
// promise. Returns 0, as libFuzzer expects.
int FuzzRollList(const std::uint8_t* data, std::size_t size);

// The race that an input's first byte `pick` chooses.
const RaceDescription& RollListFuzzRace(std::uint8_t pick);

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_FUZZ_ROLL_LIST_FUZZ_H_
