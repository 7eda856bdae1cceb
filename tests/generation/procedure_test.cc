#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>

#include "quillmarch/generation.h"
#include "quillmarch/races.h"
#include "scripted_source.h"

namespace quillmarch {
namespace {

constexpr float kLargestDraw = 0x1.fffffep-1f;  // 1 - 2^-24

class RollDieTest : public ::testing::TestWithParam<int> {};

TEST_P(RollDieTest, BoundaryDrawsGiveOneAndN) {
  const int n = GetParam();
  EXPECT_EQ(RollFromDraw(0.0f, n), 1);
  // In single precision 0.99999994 * 100 rounds up to 100 and the roll
  // would be 101.
  EXPECT_EQ(RollFromDraw(kLargestDraw, n), n);
  // Each face starts exactly at (k - 1) / n.
  for (int k = 1; k <= n; ++k) {
    const float start = static_cast<float>(k - 1) / static_cast<float>(n);
    const float face_start =
        RollFromDraw(start, n) == k ? start : std::nextafter(start, 1.0f);
    EXPECT_EQ(RollFromDraw(face_start, n), k) << "d" << n << " face " << k;
  }
}

INSTANTIATE_TEST_SUITE_P(DieSizes, RollDieTest,
                         ::testing::Values(10, 11, 19, 20, 49, 52, 100));

TEST(RandomSourceTest, DrawsStayBelowOneAndRollsCoverTheDie) {
  RandomSource source(7);
  std::set<int> seen;
  for (int i = 0; i < 20000; ++i) {
    const float d = source.Draw();
    ASSERT_GE(d, 0.0f);
    ASSERT_LT(d, 1.0f);
    const int roll = source.RollDie(49);
    ASSERT_GE(roll, 1);
    ASSERT_LE(roll, 49);
    seen.insert(roll);
  }
  EXPECT_EQ(seen.size(), 49u);
}

TEST(RandomSourceTest, RollDieIsTheFloorOfTheDrawTimesN) {
  // The engine rolls in integers; it must give what floor(d * n) + 1 gives
  // for the very draw it consumed.
  for (int n : {1, 2, 10, 11, 19, 20, 49, 52, 100}) {
    RandomSource rolls(99);
    RandomSource draws(99);
    for (int i = 0; i < 5000; ++i) {
      ASSERT_EQ(rolls.RollDie(n), RollFromDraw(draws.Draw(), n)) << "d" << n;
    }
  }
}

TEST(RandomSourceTest, SameSeedSameDrawsOnEveryMachine) {
  // Fixed values: a change here changes every seeded batch users have made.
  RandomSource source(2026);
  EXPECT_EQ(source.Draw(), 0x1.25c022p-1f);
  source.Seed(2026);
  for (int expected : {58, 29, 82, 90, 82, 79, 84, 83}) {
    EXPECT_EQ(source.RollDie(100), expected);
  }
}

TEST(RandomSourceTest, TimeOfDaySeedsDiffer) {
  RandomSource a;
  RandomSource b;
  a.SeedFromSeconds(3600.25f);
  b.SeedFromSeconds(3600.5f);
  int differing = 0;
  for (int i = 0; i < 16; ++i) differing += a.Draw() != b.Draw();
  EXPECT_GT(differing, 0);
}

// Rows in the spirit of the Halfling table: 2-6 overlaps the rows after it.
constexpr std::array<RangeRow, 4> kOverlapRows{{
    {1, 1, "one", "first"},
    {2, 6, "wide", "spans"},
    {4, 5, "late", "wins"},
    {8, 8, "eight", "last"},
}};
constexpr RangeTable kOverlap{8, kOverlapRows};
static_assert(!kOverlap.CoversEveryRoll());  // 7 is left out

class FixedRoll : public RandomSource {
 public:
  explicit FixedRoll(int roll) : roll_(roll) {}
  int RollDie(int) override { return roll_; }

 private:
  int roll_;
};

TEST(RangeTableTest, LastMatchingRowWins) {
  struct Case {
    int roll;
    std::string_view text;
  };
  for (const Case c :
       {Case{1, "one"}, Case{2, "wide"}, Case{3, "wide"}, Case{4, "late"},
        Case{5, "late"}, Case{6, "wide"}, Case{8, "eight"}}) {
    FixedRoll source(c.roll);
    Pick pick;
    kOverlap.Lookup(source, pick);
    EXPECT_EQ(pick.text, c.text) << "roll " << c.roll;
  }
}

TEST(RangeTableTest, UncoveredRollLeavesThePick) {
  FixedRoll source(7);
  Pick pick{"kept", "as it was"};
  kOverlap.Lookup(source, pick);
  EXPECT_EQ(pick.text, "kept");
  EXPECT_EQ(pick.meaning, "as it was");
}

using testing::TableRoll;
using testing::TableRollTest;

// The races instantiate this with their tables' border rolls.
TEST_P(TableRollTest, RollGivesRow) {
  const TableRoll c = GetParam();
  const RangeRow* row = c.table->RowForRoll(c.roll);
  ASSERT_NE(row, nullptr) << "roll " << c.roll;
  EXPECT_EQ(row->text, c.text) << "roll " << c.roll;
  if (!c.meaning.empty()) {
    EXPECT_EQ(row->meaning, c.meaning) << "roll " << c.roll;
  }
}

// A roll that no row covers leaves the pick as it was: empty at the start
// of a run, or the row of another table. Names built from such picks join,
// capitalise and gloss their pieces as every other name does, and replace
// what the reused result held before.
TEST(UncoveredRollTest, NamesFromLeftOverPicks) {
  struct Case {
    void (*generate)(RandomSource&, GeneratedName&);
    std::string_view script;
    std::string_view name;
    std::string_view translation;
  };
  const Case cases[] = {
      {GenerateDragonName, "d20:1 d100:0", "", " = "},
      {GenerateDragonName, "d20:19 d100:0,5,7,8", "alae Andaandusk",
       " = . alae = Agile, bright, quick, lightning. Anda = Epic, great, "
       "royal, vast. andusk = Dusk, evening, gloaming, twilight"},
      {GenerateDragonName, "d20:19 d100:5,7,0,8", "Alaeanda Andaandusk",
       "Alae = Agile, bright, quick, lightning. anda = Epic, great, royal, "
       "vast. Anda = Epic, great, royal, vast. andusk = Dusk, evening, "
       "gloaming, twilight"},
      {GenerateDrowName, "d10:10 d49:3 d52:0 d19:4", "Ardarddyn",
       "Ard = Stone, cavern, deep. ard = Stone, cavern, deep. dyn = the Vile"},
      {GenerateDrowName, "d10:8 d49:0 d52:1 d49:3 d52:2", "'n Ardaer",
       " = . 'n = Heroic, great, mighty. Ard = Stone, cavern, deep. aer = "
       "Gold, treasure, jewel"},
      {GenerateGnomishName, "d10:8 d100:1,0 d20:0", "Arumarum, arum",
       "Arum = Great, hero, heroic, mighty. arum = Great, hero, heroic, "
       "mighty"},
      {GenerateHalflingName, "d20:20 d100:0,1 d20:0", "arv, arv",
       " = . arv = Badger, fearless, fierce"},
      {GenerateSundrakName, "d100:0 d11:1 d100:3", "ôht' Agân",
       " = . ôht' = son of. Agân = Morning fire"},
      {GenerateSundrakName, "d100:1 d11:0 d100:3", "Abazôrî Abazôrî Agân",
       "Abazôrî = Steel sands. Abazôrî = Steel sands. Agân = Morning fire"},
  };
  for (const Case& c : cases) {
    testing::ScriptedSource source(c.script);
    GeneratedName out{"stale name", "stale translation"};
    c.generate(source, out);
    EXPECT_EQ(out.name, c.name) << c.script;
    EXPECT_EQ(out.translation, c.translation) << c.script;
    EXPECT_EQ(source.unused(), 0u) << c.script;
  }
}

TEST(CapitalizeFirstTest, ChangesOnlyALeadingLowerCaseLetter) {
  EXPECT_EQ(CapitalizeFirst("wann"), "Wann");
  EXPECT_EQ(CapitalizeFirst("callad"), "Callad");
  EXPECT_EQ(CapitalizeFirst("a"), "A");
  EXPECT_EQ(CapitalizeFirst("z"), "Z");
  EXPECT_EQ(CapitalizeFirst(""), "");
  EXPECT_EQ(CapitalizeFirst("'n"), "'n");
  EXPECT_EQ(CapitalizeFirst("Arum"), "Arum");
  EXPECT_EQ(CapitalizeFirst("\xc3\xa2ri"), "\xc3\xa2ri");  // "âri"
  EXPECT_EQ(CapitalizeFirst("`x"), "`x");
  EXPECT_EQ(CapitalizeFirst("{x"), "{x");
}

TEST(RacesTest, ParsesIdsAndTitlesInAnyCase) {
  EXPECT_EQ(ParseRace("dragon"), Race::kDragon);
  EXPECT_EQ(ParseRace("DROW"), Race::kDrow);
  EXPECT_EQ(ParseRace("eshkvar"), Race::kEshkVar);
  EXPECT_EQ(ParseRace("Eshk'Var"), Race::kEshkVar);
  EXPECT_EQ(ParseRace("ESHK'VAR"), Race::kEshkVar);
  EXPECT_EQ(ParseRace("elf"), std::nullopt);
  EXPECT_EQ(ParseRace(""), std::nullopt);
  for (const RaceInfo& info : kRaces) EXPECT_EQ(&InfoFor(info.race), &info);
}

}  // namespace
}  // namespace quillmarch
