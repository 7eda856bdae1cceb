// Over a large seeded batch per registered race, the shapes of the names
// and the rows of their first pieces come as often as the race's
// description says: its pattern bands and its tables' weights. Each batch is
// read back with CheckName, so the shape is the one the name shows, not the one
// the pattern roll asked for, and a wrong band in a generator shows as well as
// a wrong roll.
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
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/races.h"
#include "quillmarch/tables.h"
#include "tests/support/name_check.h"
#include "tests/support/race_param.h"

namespace quillmarch::testing {
namespace {

constexpr int kNamesPerRace = 100000;
constexpr std::uint64_t kSeed = 20240611;

// What the race's description says its names must show: the chance of
// each shape (shapes that read alike counted as one), and of each row of
// the tables that names start from.
struct Expectations {
  int pattern_die = 0;                // 0: the race has no pattern roll
  std::vector<std::size_t> category;  // of each shape
  std::vector<double> shape_weights;  // of each category
  std::vector<const RangeTable*> first_tables;
  std::vector<std::size_t> first_offset;  // of each first table's rows
  std::vector<double> row_weights;        // of each first table's rows
};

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

Expectations ExpectationsOf(const RaceDescription& race) {
  Expectations e;
  e.pattern_die = race.pattern_die;
  for (std::size_t s = 0; s < race.shapes.size(); ++s) {
    const Shape& shape = race.shapes[s];
    std::size_t alike = 0;
    while (!ReadAlike(race.shapes[alike], shape)) ++alike;
    if (alike == s) {
      e.category.push_back(e.shape_weights.size());
      e.shape_weights.push_back(0);
    } else {
      e.category.push_back(e.category[alike]);
    }
    const double chance =
        race.pattern_die == 0
            ? 1.0
            : static_cast<double>(shape.high - shape.low + 1) /
                  race.pattern_die;
    e.shape_weights[e.category[s]] += chance;

    const RangeTable* first = shape.pieces.front().table;
    auto found = std::find(e.first_tables.begin(), e.first_tables.end(), first);
    if (found == e.first_tables.end()) {
      e.first_tables.push_back(first);
      e.first_offset.push_back(e.row_weights.size());
      e.row_weights.resize(e.row_weights.size() + first->rows().size(), 0);
      found = e.first_tables.end() - 1;
    }
    const std::size_t offset = e.first_offset[static_cast<std::size_t>(
        found - e.first_tables.begin())];
    const std::vector<double> rows = RowWeights(*first);
    for (std::size_t r = 0; r < rows.size(); ++r) {
      e.row_weights[offset + r] += chance * rows[r];
    }
  }
  return e;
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

BatchTallies RunBatch(const RaceInfo& race, const Expectations& e,
                      RollSource& source) {
  BatchTallies tallies;
  tallies.shapes.counts.assign(e.shape_weights.size(), 0);
  tallies.first_rows.counts.assign(e.row_weights.size(), 0);
  GeneratedName generated;
  NameReading reading;
  for (int i = 0; i < kNamesPerRace; ++i) {
    race.generate(source, generated);
    if (!CheckName(race.description(), generated, reading).empty()) {
      tallies.shapes.others += 1;
      tallies.first_rows.others += 1;
      continue;
    }
    tallies.shapes.counts[e.category[reading.shape]] += 1;
    const ReadPiece& first = reading.pieces[0];
    const std::size_t table = static_cast<std::size_t>(
        std::find(e.first_tables.begin(), e.first_tables.end(),
                  first.piece->table) -
        e.first_tables.begin());
    tallies.first_rows
        .counts[e.first_offset[table] +
                static_cast<std::size_t>(
                    first.row - first.piece->table->rows().data())] += 1;
  }
  return tallies;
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
// of a band or a row whose range is one roll off.
std::vector<double> ShiftOneRoll(std::vector<double> weights, double chance) {
  // A row whose one roll moves away can no longer come at all, though the
  // sums of chances may leave a rounding error in its place.
  weights[0] = weights[0] - chance < 1e-12 ? 0 : weights[0] - chance;
  weights[1] += chance;
  return weights;
}

// Whether the race has shapes to tell apart by their counts.
bool HasShapes(const Expectations& e) {
  return e.pattern_die > 0 && e.shape_weights.size() > 1;
}

// Each statistic divided by its critical value: under 1 passes. With
// `shifted`, the batch is held against tables with one range off by one.
Fit Measure(const RaceInfo& race, RollSource& source, bool shifted = false) {
  const Expectations e = ExpectationsOf(race.description());
  const BatchTallies tallies = RunBatch(race, e, source);
  Fit fit;
  if (HasShapes(e)) {
    std::vector<double> weights = e.shape_weights;
    if (shifted) weights = ShiftOneRoll(weights, 1.0 / e.pattern_die);
    fit.shapes =
        ChiSquare(tallies.shapes, weights) / CriticalValue(weights.size());
  }
  std::vector<double> weights = e.row_weights;
  if (shifted) {
    // A roll of the first table's die, as often as names start from it.
    const RangeTable& first = *e.first_tables.front();
    double start_chance = 0;
    for (std::size_t r = 0; r < first.rows().size(); ++r) {
      start_chance += e.row_weights[r];
    }
    weights = ShiftOneRoll(weights, start_chance / first.die());
  }
  fit.first_rows =
      ChiSquare(tallies.first_rows, weights) / CriticalValue(weights.size());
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

class DistributionTest : public ::testing::TestWithParam<RaceInfo> {
 protected:
  bool has_shapes() const {
    return HasShapes(ExpectationsOf(GetParam().description()));
  }
};

TEST_P(DistributionTest, ShapesAndFirstRowsFollowTheTables) {
  RandomSource source(kSeed);
  const Fit fit = Measure(GetParam(), source);
  EXPECT_LT(fit.shapes, 1.0) << "shapes";
  EXPECT_LT(fit.first_rows, 1.0) << "first rows";
}

TEST_P(DistributionTest, ADieOffByOneFails) {
  ZeroBasedSource zero_based(kSeed);
  const Fit zero = Measure(GetParam(), zero_based);
  ShortDieSource short_die(kSeed);
  const Fit short_fit = Measure(GetParam(), short_die);
  EXPECT_GT(zero.first_rows, 1.0) << "rolls 0..n-1, first rows";
  EXPECT_GT(short_fit.first_rows, 1.0) << "rolls 1..n-1, first rows";
  if (has_shapes()) {
    EXPECT_GT(zero.shapes, 1.0) << "rolls 0..n-1, shapes";
    EXPECT_GT(short_fit.shapes, 1.0) << "rolls 1..n-1, shapes";
  }
}

TEST_P(DistributionTest, ARangeOffByOneFails) {
  RandomSource source(kSeed);
  const Fit fit = Measure(GetParam(), source, /*shifted=*/true);
  EXPECT_GT(fit.first_rows, 1.0) << "first rows";
  if (has_shapes()) {
    EXPECT_GT(fit.shapes, 1.0) << "shapes";
  }
}

INSTANTIATE_TEST_SUITE_P(Registry, DistributionTest,
                         ::testing::ValuesIn(kRaces), ByLabel());

}  // namespace
}  // namespace quillmarch::testing
