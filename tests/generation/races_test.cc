// What every registered race must do, run over the registry by both of the
// engine's paths: a sound description, well-formed names, rolls that
// replay to the same name, and each pattern band giving its shape. The races'
// own tests hold their worked examples and edge rolls.
#include "quillmarch/races.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/recording_source.h"
#include "tests/support/engine_path.h"
#include "tests/support/name_check.h"
#include "tests/support/race_param.h"
#include "tests/support/scripted_source.h"

namespace quillmarch {
namespace {

using testing::CheckName;
using testing::NameReading;
using testing::ReadAlike;
using testing::ScriptedSource;

// A registered race, made by one of the engine's paths.
struct RaceOnPath {
  RaceInfo info;
  testing::EnginePath path;
};

std::string Label(const RaceOnPath& c) {
  return std::string(c.info.id()) + "_" + testing::Label(c.path);
}
void PrintTo(const RaceOnPath& c, std::ostream* os) { *os << Label(c); }

// Every registered race by every path, the races picked by `keep`.
template <typename Keep>
std::vector<RaceOnPath> RacesOnPaths(Keep keep) {
  std::vector<RaceOnPath> cases;
  for (const RaceInfo& race : kRaces) {
    if (!keep(race)) continue;
    for (const testing::EnginePath path : testing::kEnginePaths) {
      cases.push_back({race, path});
    }
  }
  return cases;
}

class RaceTest : public ::testing::TestWithParam<RaceOnPath> {
 protected:
  const RaceInfo& info() const { return GetParam().info; }
  const RaceDescription& race() const { return info().description(); }
  void Generate(RollSource& source, GeneratedName& out) const {
    testing::Generate(info(), GetParam().path, source, out);
  }
};

TEST_P(RaceTest, DescriptionIsSound) {
  EXPECT_EQ(CheckDescription(race()), "");
  EXPECT_EQ(ParseRace(info().id()), info().race);
}

// A glossed translation splits into its pieces one way only: no glossed
// text or meaning holds the ". " between pieces, nor a text the " = "
// within one.
TEST_P(RaceTest, GlossesSplitOneWay) {
  for (const Shape& shape : race().shapes) {
    for (const Piece& piece : shape.pieces) {
      if (!piece.glossed) continue;
      for (const RangeRow& row : piece.table->rows()) {
        EXPECT_EQ(row.text.find(". "), std::string_view::npos) << row.text;
        EXPECT_EQ(row.text.find(" = "), std::string_view::npos) << row.text;
        EXPECT_EQ(row.meaning.find(". "), std::string_view::npos)
            << row.meaning;
      }
    }
  }
}

// Seeded names read back into the race's shapes and rows, every shape
// among them.
TEST_P(RaceTest, SeededNamesAreWellFormed) {
  RandomSource source(11);
  GeneratedName name;
  NameReading reading;
  std::set<std::size_t> shapes;
  for (int i = 0; i < 20000; ++i) {
    Generate(source, name);
    const std::string error = CheckName(race(), name, reading);
    ASSERT_EQ(error, "") << name.name << " / " << name.translation;
    shapes.insert(reading.shape);
  }
  EXPECT_EQ(shapes.size(), race().shapes.size());
}

// The rolls that made a seeded name, re-draws included, give the same name
// again by either path, and no roll is left over.
TEST_P(RaceTest, RecordedRollsReplayToTheSameName) {
  RandomSource seeded(7);
  RecordingSource recorder(seeded);
  for (int i = 0; i < 2000; ++i) {
    recorder.Clear();
    GeneratedName made;
    Generate(recorder, made);
    for (const testing::EnginePath path : testing::kEnginePaths) {
      ScriptedSource replay(recorder.rolls());
      GeneratedName again;
      testing::Generate(info(), path, replay, again);
      ASSERT_EQ(again, made)
          << testing::Label(path) << " " << testing::ScriptOf(recorder.rolls());
      ASSERT_EQ(replay.unused(), 0u)
          << testing::Label(path) << " " << testing::ScriptOf(recorder.rolls());
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Registry, RaceTest,
                         ::testing::ValuesIn(RacesOnPaths([](const RaceInfo&) {
                           return true;
                         })),
                         testing::ByLabel());

class PatternTest : public RaceTest {};

// The lowest and highest pattern roll of each band give a name of the
// band's shape, whatever the rolls after it.
TEST_P(PatternTest, EachBandGivesItsShape) {
  for (std::size_t s = 0; s < race().shapes.size(); ++s) {
    const Shape& shape = race().shapes[s];
    for (const int roll : {shape.low, shape.high}) {
      for (std::uint64_t seed = 1; seed <= 20; ++seed) {
        ScriptedSource source({roll}, ScriptedSource::kThenSeeded, seed);
        GeneratedName name;
        Generate(source, name);
        NameReading reading;
        ASSERT_EQ(CheckName(race(), name, reading), "") << name.name;
        EXPECT_TRUE(ReadAlike(race().shapes[reading.shape], shape))
            << "pattern roll " << roll << " gave " << name.name
            << ", a name of shape " << reading.shape + 1 << ", not " << s + 1;
      }
    }
  }
}

// The races whose first roll picks the shape.
INSTANTIATE_TEST_SUITE_P(
    Registry, PatternTest,
    ::testing::ValuesIn(RacesOnPaths([](const RaceInfo& r) {
      return r.description().pattern_die > 0;
    })),
    testing::ByLabel());

// A copy of a built-in description makes the names the original makes; a
// copy given other shapes makes names of those shapes, not the original's.
TEST(DescriptionCopyTest, CopiesMakeTheNamesTheirShapesSay) {
  const RaceDescription& dragon = InfoFor(Race::kDragon).description();
  const RaceDescription copy = dragon;
  RandomSource a(3);
  RandomSource b(3);
  GeneratedName from_original;
  GeneratedName from_copy;
  for (int i = 0; i < 200; ++i) {
    GenerateName(dragon, a, from_original);
    GenerateName(copy, b, from_copy);
    ASSERT_EQ(from_copy, from_original);
  }
  // Only the first shape, one syllable, for every name.
  RaceDescription one_syllable = dragon;
  one_syllable.pattern_die = 0;
  one_syllable.shapes = dragon.shapes.first(1);
  ScriptedSource source("d100:44");
  GeneratedName name;
  GenerateName(one_syllable, source, name);
  EXPECT_EQ(name.name, "Ix");
  EXPECT_EQ(source.unused(), 0u);
}

}  // namespace
}  // namespace quillmarch
