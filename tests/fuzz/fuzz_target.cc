// libFuzzer's entry point; the fuzz preset builds it (scripts/fuzz runs it).
#include <cstddef>
#include <cstdint>

#include "generator_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data,
                                      std::size_t size) {
  return quillmarch::testing::FuzzOneInput(data, size);
}
