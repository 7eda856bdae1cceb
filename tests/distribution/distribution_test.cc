// Over a large seeded batch per race, the shapes of the names and the rows
// of their first pieces come as often as the pattern bands and the tables'
// weights say. Each batch is read back with CheckName, so the shape is the
// one the name shows, not the one the pattern roll asked for, and a wrong
// band in a generator shows as well as a wrong roll.
//
// The fit is a chi-square test with a fixed seed, against the critical value
// at p = 1e-6: a correct program passes by a wide margin, while a die that
// is off by one (rolls 0..n-1, or an (n-1)-sided die) fails, and so does a
// band or row whose range is one roll off, as the last two tests show. A
// name that fails CheckName counts as an outcome the tables cannot give,
// which makes the statistic infinite.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "name_check.h"
#include "quillmarch/generation.h"
#include "quillmarch/races.h"
#include "quillmarch/tables.h"
#include "tests/support/built_in_table.h"

namespace quillmarch::testing {
namespace {

constexpr int kNamesPerRace = 100000;
constexpr std::uint64_t kSeed = 20240611;

// A pattern band and the form of the names it gives (see name_check.h).
struct Band {
  std::string_view form;
  int low;
  int high;
};

struct DistributionCase {
  Race race;
  int pattern_die;  // 0: the race has no pattern roll
  std::vector<Band> bands;
  const RangeTable* first_table;
};

void PrintTo(const DistributionCase& c, std::ostream* os) {
  *os << InfoFor(c.race).title();
}

const std::vector<DistributionCase>& Cases() {
  static const std::vector<DistributionCase> cases = {
      {Race::kGnomish,
       10,
       {{"G", 1, 4}, {"GG", 5, 7}, {"GG,E", 8, 9}, {"GGG", 10, 10}},
       testing::BuiltInTable("Gnomish syllables")},
      {Race::kHalfling,
       20,
       {{"H", 1, 3},
        {"HH", 4, 9},
        {"H HH", 10, 13},
        {"HH HH", 14, 19},
        {"HH,E", 20, 20}},
       testing::BuiltInTable("Halfling syllables")},
      {Race::kDragon,
       20,
       {{"D", 1, 1}, {"DD", 2, 12}, {"DDD", 13, 18}, {"DD DD", 19, 20}},
       testing::BuiltInTable("Dragon syllables")},
      {Race::kSundrak, 0, {}, testing::BuiltInTable("Sundrak given names")},
      {Race::kEshkVar, 0, {}, testing::BuiltInTable("Eshk'Var names")},
      {Race::kDrow,
       10,
       {{"FS", 1, 4}, {"F SS", 5, 7}, {"FS FS", 8, 9}, {"FSE", 10, 10}},
       testing::BuiltInTable("Drow first syllables")},
  };
  return cases;
}

// Observed counts per category, and names that fit no category.
struct Tally {
  std::vector<double> counts;
  double others = 0;
};

struct BatchTallies {
  Tally shapes;
  Tally first_rows;
};

BatchTallies RunBatch(const DistributionCase& c, RollSource& source) {
  BatchTallies tallies;
  tallies.shapes.counts.assign(c.bands.size(), 0);
  tallies.first_rows.counts.assign(c.first_table->rows().size(), 0);
  const RaceInfo& info = InfoFor(c.race);
  GeneratedName generated;
  NameAnatomy anatomy;
  for (int i = 0; i < kNamesPerRace; ++i) {
    info.generate(source, generated);
    if (!CheckName(c.race, generated, anatomy).empty()) {
      tallies.shapes.others += 1;
      tallies.first_rows.others += 1;
      continue;
    }
    std::size_t band = 0;
    while (band < c.bands.size() && c.bands[band].form != anatomy.form) ++band;
    if (band < c.bands.size()) {
      tallies.shapes.counts[band] += 1;
    } else {
      tallies.shapes.others += 1;
    }
    const NamePiece& first = anatomy.pieces[0];
    if (first.table == c.first_table) {
      tallies.first_rows.counts[static_cast<std::size_t>(
          first.row - c.first_table->rows().data())] += 1;
    } else {
      tallies.first_rows.others += 1;
    }
  }
  return tallies;
}

// The chance of each band, from its width on the pattern die.
std::vector<double> BandWeights(const DistributionCase& c) {
  std::vector<double> weights;
  for (const Band& band : c.bands) {
    weights.push_back(static_cast<double>(band.high - band.low + 1) /
                      c.pattern_die);
  }
  return weights;
}

// The chance of each row, from the rolls that end on it.
std::vector<double> RowWeights(const RangeTable& table) {
  std::vector<double> weights(table.rows().size(), 0);
  for (int roll = 1; roll <= table.die(); ++roll) {
    if (const RangeRow* row = table.RowForRoll(roll)) {
      weights[static_cast<std::size_t>(row - table.rows().data())] +=
          1.0 / table.die();
    }
  }
  return weights;
}

// Pearson's statistic over the categories that can occur; infinite when an
// outcome that cannot occur did.
double ChiSquare(const Tally& tally, const std::vector<double>& weights) {
  double total = tally.others;
  for (double count : tally.counts) total += count;
  double statistic = 0;
  for (std::size_t i = 0; i < weights.size(); ++i) {
    const double expected = weights[i] * total;
    if (expected == 0) {
      if (tally.counts[i] > 0) return std::numeric_limits<double>::infinity();
      continue;
    }
    const double difference = tally.counts[i] - expected;
    statistic += difference * difference / expected;
  }
  return tally.others > 0 ? std::numeric_limits<double>::infinity() : statistic;
}

// The value that chi-square with `k` degrees of freedom exceeds with the
// chance 1e-6 (Wilson and Hilferty's approximation, a little above the
// exact value for small k).
double CriticalValue(std::size_t categories) {
  const double k = static_cast<double>(categories - 1);
  constexpr double kZ = 4.753424;  // the normal quantile of 1 - 1e-6
  const double a = 2.0 / (9.0 * k);
  return k * std::pow(1.0 - a + kZ * std::sqrt(a), 3.0);
}

struct Fit {
  double shapes = 0;  // 0 for races without a pattern roll
  double first_rows = 0;
};

// Moves one roll's chance from the first category to the second: the model
// of a band or a row whose range is off by one.
std::vector<double> ShiftOneRoll(std::vector<double> weights, int die) {
  weights[0] -= 1.0 / die;
  weights[1] += 1.0 / die;
  return weights;
}

// Each statistic divided by its critical value: under 1 passes. With
// `shifted`, the batch is held against tables with one range off by one.
Fit Measure(const DistributionCase& c, RollSource& source,
            bool shifted = false) {
  const BatchTallies tallies = RunBatch(c, source);
  Fit fit;
  if (c.pattern_die > 0) {
    std::vector<double> weights = BandWeights(c);
    if (shifted) weights = ShiftOneRoll(weights, c.pattern_die);
    fit.shapes =
        ChiSquare(tallies.shapes, weights) / CriticalValue(c.bands.size());
  }
  std::vector<double> weights = RowWeights(*c.first_table);
  if (shifted) weights = ShiftOneRoll(weights, c.first_table->die());
  fit.first_rows = ChiSquare(tallies.first_rows, weights) /
                   CriticalValue(c.first_table->rows().size());
  return fit;
}

// Faults of the kind the test must catch.
// floor(d * n) without the + 1, its 0 taken up to 1 so that it stays on
// the die: 1 comes twice as often and n never.
class ZeroBasedSource : public RollSource {
 public:
  explicit ZeroBasedSource(std::uint64_t seed) : engine_(seed) {}
  int RollDie(int n) override {
    return std::max(1,
                    static_cast<int>(static_cast<double>(engine_.Draw()) * n));
  }

 private:
  RandomSource engine_;
};

class ShortDieSource : public RollSource {  // an (n - 1)-sided die
 public:
  explicit ShortDieSource(std::uint64_t seed) : engine_(seed) {}
  int RollDie(int n) override { return RollFromDraw(engine_.Draw(), n - 1); }

 private:
  RandomSource engine_;
};

class DistributionTest : public ::testing::TestWithParam<DistributionCase> {};

TEST_P(DistributionTest, ShapesAndFirstRowsFollowTheTables) {
  RandomSource source(kSeed);
  const Fit fit = Measure(GetParam(), source);
  EXPECT_LT(fit.shapes, 1.0) << "shapes";
  EXPECT_LT(fit.first_rows, 1.0) << "first rows";
}

TEST_P(DistributionTest, ADieOffByOneFails) {
  const DistributionCase& c = GetParam();
  ZeroBasedSource zero_based(kSeed);
  const Fit zero = Measure(c, zero_based);
  ShortDieSource short_die(kSeed);
  const Fit short_fit = Measure(c, short_die);
  EXPECT_GT(zero.first_rows, 1.0) << "rolls 0..n-1, first rows";
  EXPECT_GT(short_fit.first_rows, 1.0) << "rolls 1..n-1, first rows";
  if (c.pattern_die > 0) {
    EXPECT_GT(zero.shapes, 1.0) << "rolls 0..n-1, shapes";
    EXPECT_GT(short_fit.shapes, 1.0) << "rolls 1..n-1, shapes";
  }
}

TEST_P(DistributionTest, ARangeOffByOneFails) {
  RandomSource source(kSeed);
  const Fit fit = Measure(GetParam(), source, /*shifted=*/true);
  EXPECT_GT(fit.first_rows, 1.0) << "first rows";
  if (GetParam().pattern_die > 0) {
    EXPECT_GT(fit.shapes, 1.0) << "shapes";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Races, DistributionTest, ::testing::ValuesIn(Cases()),
    [](const ::testing::TestParamInfo<DistributionCase>& param) {
      return std::string(InfoFor(param.param.race).id());
    });

}  // namespace
}  // namespace quillmarch::testing
