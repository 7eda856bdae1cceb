// The batch path must give, line for line, the names the generators give
// one at a time, whatever the source, and hand them on in whole lines.
#include "quillmarch/name_lines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/generation.h"
#include "quillmarch/races.h"
#include "quillmarch/recording_source.h"
#include "tests/support/engine_path.h"
#include "tests/support/test_names.h"

namespace quillmarch {
namespace {

// Keeps every block, or refuses them from block `refuse_from` on.
class CollectingSink : public LineSink {
 public:
  explicit CollectingSink(std::size_t refuse_from = SIZE_MAX)
      : refuse_from_(refuse_from) {}

  bool Write(std::string_view block) override {
    if (blocks.size() >= refuse_from_) return false;
    blocks.emplace_back(block);
    text += block;
    return true;
  }

  std::vector<std::string> blocks;
  std::string text;

 private:
  std::size_t refuse_from_;
};

std::string OneAtATime(const RaceInfo& race, RandomSource& source,
                       std::uint64_t count, LineFormat format) {
  std::string lines;
  GeneratedName name;
  for (std::uint64_t i = 0; i < count; ++i) {
    race.generate(source, name);
    lines += name.name;
    if (format == LineFormat::kNameTabTranslation) {
      lines += '\t';
      lines += name.translation;
    }
    lines += '\n';
  }
  return lines;
}

// A race's batch in one format by one of the engine's paths, checked
// against the names its built-in steps make one at a time.
struct BatchCase {
  Race race;
  LineFormat format;
  testing::EnginePath path;

  friend std::string Label(const BatchCase& c) {
    return std::string(InfoFor(c.race).id()) +
           (c.format == LineFormat::kName ? "_name_" : "_tsv_") +
           testing::Label(c.path);
  }
  friend void PrintTo(const BatchCase& c, std::ostream* out) {
    *out << Label(c);
  }
};

class NameLinesTest : public ::testing::TestWithParam<BatchCase> {};

// Enough names for several blocks, every shape and every re-roll.
constexpr std::uint64_t kCount = 5000;

TEST_P(NameLinesTest, SameNamesAsOneAtATime) {
  const BatchCase c = GetParam();
  const RaceInfo& race = InfoFor(c.race);
  for (const std::uint64_t seed : {1u, 42u, 0xdeadbeefu}) {
    RandomSource expected_source(seed);
    const std::string expected =
        OneAtATime(race, expected_source, kCount, c.format);

    RandomSource source(seed);
    CollectingSink sink;
    EXPECT_EQ(testing::WriteLines(race, c.path, source, kCount, c.format, sink),
              kCount);
    EXPECT_EQ(sink.text, expected) << "seed " << seed;
    // The source goes on where the names one at a time left off.
    EXPECT_EQ(source.Draw(), expected_source.Draw()) << "seed " << seed;

    // A subclass's own rolls are used, with the same result: the recorder
    // passes every roll on, through the virtual path.
    RandomSource inner(seed);
    RecordingSource relay(inner);
    CollectingSink relayed;
    testing::WriteLines(race, c.path, relay, kCount, c.format, relayed);
    EXPECT_EQ(relayed.text, expected) << "seed " << seed;
  }
}

TEST_P(NameLinesTest, BlocksHoldWholeLines) {
  const BatchCase c = GetParam();
  RandomSource source(3);
  CollectingSink sink;
  testing::WriteLines(InfoFor(c.race), c.path, source, 50000, c.format, sink);
  ASSERT_GT(sink.blocks.size(), 1u);
  for (const std::string& block : sink.blocks) {
    EXPECT_EQ(block.back(), '\n');
  }
}

INSTANTIATE_TEST_SUITE_P(Races, NameLinesTest, ::testing::ValuesIn([] {
                           std::vector<BatchCase> cases;
                           for (const RaceInfo& race : kRaces) {
                             for (const LineFormat format :
                                  {LineFormat::kName,
                                   LineFormat::kNameTabTranslation}) {
                               for (const testing::EnginePath path :
                                    testing::kEnginePaths) {
                                 cases.push_back({race.race, format, path});
                               }
                             }
                           }
                           return cases;
                         }()),
                         testing::ByLabel());

TEST(NameLinesStopTest, RefusedBlockEndsTheBatch) {
  RandomSource source(5);
  CollectingSink sink(/*refuse_from=*/1);
  const std::uint64_t taken =
      WriteNameLines(Race::kDragon, source, 1000000, LineFormat::kName, sink);
  ASSERT_EQ(sink.blocks.size(), 1u);
  // The count is of the lines in the block that was taken.
  EXPECT_EQ(taken, static_cast<std::uint64_t>(
                       std::count(sink.text.begin(), sink.text.end(), '\n')));
  EXPECT_LT(taken, 1000000u);
}

TEST(NameLinesStopTest, NoNamesNoBlocks) {
  RandomSource source(5);
  CollectingSink sink;
  EXPECT_EQ(WriteNameLines(Race::kDrow, source, 0, LineFormat::kName, sink),
            0u);
  EXPECT_TRUE(sink.blocks.empty());
}

// Throws on its second block.
class ThrowingSink : public LineSink {
 public:
  bool Write(std::string_view) override {
    if (++calls == 2) throw std::runtime_error("disk gone");
    return true;
  }
  int calls = 0;
};

TEST(NameLinesStopTest, ThrowingSinkSeesEachBlockOnce) {
  RandomSource source(5);
  ThrowingSink sink;
  EXPECT_THROW(
      WriteNameLines(Race::kGnomish, source, 1000000, LineFormat::kName, sink),
      std::runtime_error);
  EXPECT_EQ(sink.calls, 2);
}

// Throws at its roll `fail_at`, as a replay that ran out of rolls does.
class FailingSource : public RollSource {
 public:
  explicit FailingSource(int fail_at) : fail_at_(fail_at) {}
  int RollDie(int n) override {
    if (++rolls_ == fail_at_) throw std::runtime_error("out of rolls");
    return engine_.RollDie(n);
  }

 private:
  RandomSource engine_;
  int fail_at_;
  int rolls_ = 0;
};

TEST(NameLinesStopTest, ThrowingSourceKeepsTheNamesBefore) {
  // Every Sundrak name takes three rolls, or more with re-rolls; the 31st
  // roll falls in the 10th name at the latest.
  FailingSource source(31);
  CollectingSink sink;
  EXPECT_THROW(WriteNameLines(Race::kSundrak, source, 100,
                              LineFormat::kNameTabTranslation, sink),
               std::runtime_error);
  RandomSource plain;
  const std::string before = OneAtATime(InfoFor(Race::kSundrak), plain, 100,
                                        LineFormat::kNameTabTranslation);
  const auto lines = std::count(sink.text.begin(), sink.text.end(), '\n');
  EXPECT_GE(lines, 7);
  EXPECT_LE(lines, 10);
  EXPECT_EQ(sink.text, before.substr(0, sink.text.size()));
}

}  // namespace
}  // namespace quillmarch
