// Fuzzing of the race file loader: the fuzz input is a race file's text.
// Whatever it holds, loading it must end, and give either a race that
// passes CheckDescription, exports to a file that loads back as the same
// race and makes the same names one at a time as in a batch, or one line
// that says what is wrong.
#ifndef QUILLMARCH_TESTS_FUZZ_RACE_FILE_FUZZ_H_
#define QUILLMARCH_TESTS_FUZZ_RACE_FILE_FUZZ_H_

#include <cstddef>
#include <cstdint>

namespace quillmarch::testing {

// Loads the input as the race file "fuzz.toml" and checks the outcome;
// aborts with a message on the first broken promise. Returns 0, as
// libFuzzer expects.
int FuzzRaceFile(const std::uint8_t* data, std::size_t size);

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_FUZZ_RACE_FILE_FUZZ_H_
