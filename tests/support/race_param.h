// Registered races as test parameters, named and printed by their ids:
//
//   INSTANTIATE_TEST_SUITE_P(Registry, RaceTest, ::testing::ValuesIn(kRaces),
//                            testing::ByLabel());
#ifndef QUILLMARCH_TESTS_SUPPORT_RACE_PARAM_H_
#define QUILLMARCH_TESTS_SUPPORT_RACE_PARAM_H_

#include <ostream>
#include <string>

#include "quillmarch/races.h"
#include "tests/support/test_names.h"

namespace quillmarch {

inline std::string Label(const RaceInfo& race) {
  return std::string(race.id());
}
inline void PrintTo(const RaceInfo& race, std::ostream* os) {
  *os << race.id();
}

}  // namespace quillmarch

#endif  // QUILLMARCH_TESTS_SUPPORT_RACE_PARAM_H_
