// Registered races as test parameters, named and printed by their ids:
//
//   INSTANTIATE_TEST_SUITE_P(Registry, RaceTest, ::testing::ValuesIn(kRaces),
//                            testing::ByLabel());
#ifndef QUILLMARCH_TESTS_SUPPORT_RACE_PARAM_H_
#define QUILLMARCH_TESTS_SUPPORT_RACE_PARAM_H_

#include <cstddef>
#include <ostream>
#include <string>
#include <string_view>

#include "quillmarch/races.h"
#include "tests/support/test_names.h"

namespace quillmarch {

inline std::string Label(const RaceInfo& race) {
  return std::string(race.id());
}
inline void PrintTo(const RaceInfo& race, std::ostream* os) {
  *os << race.id();
}

namespace testing {

// The registry's ids as a message lists them: "gnomish, halfling, ... or
// drow", the last after `last` (", " to leave the list open).
inline std::string RaceIds(std::string_view last = " or ") {
  std::string ids;
  for (std::size_t i = 0; i < kRaces.size(); ++i) {
    if (i > 0) ids += i + 1 == kRaces.size() ? last : ", ";
    ids += kRaces[i].id();
  }
  return ids;
}

}  // namespace testing
}  // namespace quillmarch

#endif  // QUILLMARCH_TESTS_SUPPORT_RACE_PARAM_H_
