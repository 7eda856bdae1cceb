#include "quillmarch/dice_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "quillmarch/generation.h"
#include "quillmarch/races.h"
#include "quillmarch/recording_source.h"
#include "quillmarch/tables.h"
#include "tests/support/built_in_table.h"

namespace quillmarch {
namespace {

// Gives a fixed first roll (none when it is 0), then rolls of a seeded
// source.
class FirstRollThenSeeded : public RollSource {
 public:
  FirstRollThenSeeded(int first, std::uint64_t seed)
      : first_(first), seeded_(seed) {}

  int RollDie(int n) override {
    if (first_ > 0) return std::exchange(first_, 0);
    return seeded_.RollDie(n);
  }

 private:
  int first_;
  RandomSource seeded_;
};

struct NameParts {
  int words;
  int pieces;
  bool epithet;
};

NameParts PartsOf(const GeneratedName& name) {
  const std::size_t comma = name.name.find(", ");
  const std::string_view words = std::string_view(name.name).substr(0, comma);
  NameParts parts{1, 0, comma != std::string::npos};
  for (const char c : words) parts.words += c == ' ';
  for (std::size_t at = name.translation.find(" = "); at != std::string::npos;
       at = name.translation.find(" = ", at + 1)) {
    ++parts.pieces;
  }
  return parts;
}

class DiceSheetTest : public ::testing::TestWithParam<RaceInfo> {};

TEST_P(DiceSheetTest, SheetBelongsToItsRace) {
  EXPECT_EQ(DiceSheetFor(GetParam().race).race, GetParam().race);
}

// Every pattern roll of a band, with many different later rolls, gives a
// name of the band's shape; and every die the generator rolls is the
// pattern die or the die of one of the sheet's tables.
TEST_P(DiceSheetTest, ShapeBandsAgreeWithTheGenerator) {
  const RaceInfo& race = GetParam();
  const DiceSheet& sheet = DiceSheetFor(race.race);
  std::set<int> table_dice;
  for (const SheetTable& table : sheet.tables) {
    table_dice.insert(table.table->die());
  }

  int next_low = sheet.pattern_die > 0 ? 1 : 0;
  GeneratedName name;
  for (const ShapeBand& band : sheet.shapes) {
    ASSERT_EQ(band.low, next_low) << "bands leave a gap or overlap";
    next_low = band.high + 1;
    for (int p = band.low; p <= band.high; ++p) {
      for (std::uint64_t seed = 0; seed < 200; ++seed) {
        FirstRollThenSeeded rolls(p, seed);
        RecordingSource recording(rolls);
        race.generate(recording, name);

        const NameParts parts = PartsOf(name);
        EXPECT_EQ(parts.words, band.words)
            << race.id() << " " << p << ": " << name.name;
        EXPECT_EQ(parts.pieces, band.pieces)
            << race.id() << " " << p << ": " << name.translation;
        EXPECT_EQ(parts.epithet, band.epithet)
            << race.id() << " " << p << ": " << name.name;

        std::size_t from = 0;
        if (sheet.pattern_die > 0) {
          ASSERT_EQ(recording.rolls()[0], (DieRoll{sheet.pattern_die, p}));
          from = 1;
        }
        for (std::size_t i = from; i < recording.rolls().size(); ++i) {
          EXPECT_TRUE(table_dice.contains(recording.rolls()[i].die))
              << race.id() << " rolls a d" << recording.rolls()[i].die
              << " that no table of its sheet has";
        }
      }
    }
  }
  EXPECT_EQ(next_low - 1, sheet.pattern_die) << "bands stop short of the die";
}

// The steps name every table with its die, as "d100 on Dragon syllables".
TEST_P(DiceSheetTest, StepsNameEveryTableWithItsDie) {
  const DiceSheet& sheet = DiceSheetFor(GetParam().race);
  for (const SheetTable& table : sheet.tables) {
    const std::string roll = "d" + std::to_string(table.table->die()) + " on " +
                             std::string(table.title);
    bool named = false;
    for (const std::string_view step : sheet.steps) {
      named = named || step.find(roll) != std::string_view::npos;
    }
    EXPECT_TRUE(named) << "no step says \"" << roll << "\"";
  }
}

INSTANTIATE_TEST_SUITE_P(Races, DiceSheetTest, ::testing::ValuesIn(kRaces),
                         [](const ::testing::TestParamInfo<RaceInfo>& param) {
                           return std::string(param.param.id());
                         });

TEST(DiceSheetTest, EshkVarSheetShowsTheOneTranslation) {
  const DiceSheet& sheet = DiceSheetFor(Race::kEshkVar);
  EXPECT_TRUE(sheet.fixed_translation);
  EXPECT_EQ(sheet.translation,
            InfoFor(Race::kEshkVar).description().fixed_translation);
}

struct RollsCase {
  const RangeTable* table;
  std::size_t row;
  std::string rolls;
};

// Rows that later rows cut into, rows with their own rolls and a row that
// no roll reaches.
constexpr std::array<RangeRow, 4> kCutRows{{
    {1, 10, "wide", ""},
    {3, 4, "middle", ""},
    {7, 7, "single", ""},
    {9, 9, "hidden", ""},
}};
constexpr std::array<RangeRow, 3> kHiddenRows{{
    {1, 6, "first", ""},
    {1, 3, "second", ""},
    {1, 6, "third", ""},
}};
constexpr auto kCutData = MakeTable<10, kCutRows>();
constexpr auto kHiddenData = MakeTable<6, kHiddenRows>();
constexpr RangeTable kCut = kCutData.table();
constexpr RangeTable kHidden = kHiddenData.table();

TEST(RollsForRowTest, ListsTheRollsLeftToEachRow) {
  const std::array<RollsCase, 9> cases{{
      {testing::BuiltInTable("Halfling syllables"), 18,
       "46-48"},  // "illi" 46-68 in the table
      {testing::BuiltInTable("Halfling syllables"), 19, "49-50"},  // "indy"
      {testing::BuiltInTable("Halfling syllables"), 0, "1-3"},
      {testing::BuiltInTable("Halfling syllables"), 39, "100"},
      {&kCut, 0, "1-2, 5-6, 8, 10"},
      {&kCut, 1, "3-4"},
      {&kCut, 2, "7"},
      {&kCut, 3, "9"},
      {&kHidden, 0, ""},
  }};
  for (const RollsCase& c : cases) {
    EXPECT_EQ(RollsForRow(*c.table, c.table->rows()[c.row]), c.rolls)
        << c.table->rows()[c.row].text;
  }
  EXPECT_EQ((*testing::BuiltInTable("Halfling syllables")).rows()[18].text,
            "illi");
}

}  // namespace
}  // namespace quillmarch
