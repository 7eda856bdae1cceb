// libFuzzer's entry point of the roll list target (scripts/fuzz runs it).
#include <cstddef>
#include <cstdint>

#include "roll_list_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  return quillmarch::testing::FuzzRollList(data, size);
}
