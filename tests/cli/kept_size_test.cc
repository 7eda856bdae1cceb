#include "cli/kept_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>

#include "quillmarch/generation.h"

namespace quillmarch::cli {
namespace {

// The estimate beside the mean size of the names a unique batch really
// keeps: too small a guess makes the set grow, and hold its old buckets
// beside the new, while a large batch runs. Whole sets, where the rare
// long names count as much as the common short ones, and part of Dragon's,
// whose names are mostly drawn from its short shapes.
TEST(KeptNameSizeTest, IsNearTheMeanSizeOfTheNamesKept) {
  const struct {
    const char* race;
    std::uint64_t count;
  } cases[] = {{"eshkvar", 9900},
               {"gnomish", 88080},
               {"drow", 50000},
               {"dragon", 100000},
               {"dragon", 1000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.race) + " " + std::to_string(c.count));
    const RaceDescription& race = InfoFor(*ParseRace(c.race)).description();
    RandomSource source(1);
    std::unordered_set<std::string> kept;
    double bytes = 0;
    GeneratedName name;
    while (kept.size() < c.count) {
      GenerateName(race, source, name);
      if (kept.insert(name.name).second) {
        bytes += static_cast<double>(name.name.size());
      }
    }
    const double mean = bytes / static_cast<double>(c.count);
    EXPECT_NEAR(static_cast<double>(KeptNameSize(race, c.count)), mean,
                0.1 * mean + 1);
  }
}

}  // namespace
}  // namespace quillmarch::cli
