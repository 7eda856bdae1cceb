#include "cli/kept_size.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <unordered_set>

#include "quillmarch/distinct_names.h"
#include "quillmarch/generation.h"

namespace quillmarch::cli {
namespace {

// The estimate beside the mean size of the names a unique batch really
// keeps: too small a guess makes the set grow, and hold its old buckets
// beside the new, while a large batch runs. Whole sets, where the rare
// long names count as much as the common short ones, and part of Dragon's,
// whose names are mostly drawn from its short shapes.
TEST(KeptNameSizeTest, IsNearTheMeanSizeOfTheNamesKept) {
  constexpr std::uint64_t kWholeSet = 0;
  const struct {
    Race race;
    std::uint64_t count;
  } cases[] = {{Race::kEshkVar, kWholeSet},
               {Race::kGnomish, kWholeSet},
               {Race::kDrow, 50000},
               {Race::kDragon, 100000},
               {Race::kDragon, 1000}};
  for (const auto& c : cases) {
    const std::uint64_t count =
        c.count == kWholeSet ? DistinctNameCount(c.race) : c.count;
    SCOPED_TRACE(std::string(InfoFor(c.race).id()) + " " +
                 std::to_string(count));
    const RaceDescription& race = InfoFor(c.race).description();
    RandomSource source(1);
    std::unordered_set<std::string> kept;
    double bytes = 0;
    GeneratedName name;
    while (kept.size() < count) {
      GenerateName(race, source, name);
      if (kept.insert(name.name).second) {
        bytes += static_cast<double>(name.name.size());
      }
    }
    const double mean = bytes / static_cast<double>(count);
    EXPECT_NEAR(static_cast<double>(KeptNameSize(race, count)), mean,
                0.1 * mean + 1);
  }
}

}  // namespace
}  // namespace quillmarch::cli
