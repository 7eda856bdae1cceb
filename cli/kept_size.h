// How long the names of a unique batch are, on average, for sizing the set
// that keeps them before any is made.
#ifndef QUILLMARCH_CLI_KEPT_SIZE_H_
#define QUILLMARCH_CLI_KEPT_SIZE_H_

#include <cstddef>
#include <cstdint>

#include "quillmarch/race.h"

namespace quillmarch::cli {

// The mean size in bytes of the `count` different names a unique batch of
// `race` keeps, estimated from its description. These are not the names
// it draws: a batch draws its common names again and again and keeps each
// once, so the more names it asks for, the more of them come from the
// rarer shapes, which have the most names and mostly the longest.
std::size_t KeptNameSize(const RaceDescription& race, std::uint64_t count);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_KEPT_SIZE_H_
