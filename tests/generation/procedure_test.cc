#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "quillmarch/generation.h"
#include "quillmarch/races.h"
#include "tests/support/built_in_table.h"
#include "tests/support/fixed_roll.h"
#include "tests/support/roll_cases.h"
#include "tests/support/scripted_source.h"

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
                         ::testing::Values(10, 11, 19, 20, 49, 52, 100),
                         [](const auto& die) {
                           return "d" + std::to_string(die.param);
                         });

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
constexpr auto kOverlapData = MakeTable<8, kOverlapRows>();
constexpr RangeTable kOverlap = kOverlapData.table();
static_assert(!kOverlap.CoversEveryRoll());  // 7 is left out

using testing::FixedRoll;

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
  const RangeRow* row = testing::BuiltInTable(c.table)->RowForRoll(c.roll);
  ASSERT_NE(row, nullptr) << "roll " << c.roll;
  EXPECT_EQ(row->text, c.text) << "roll " << c.roll;
  if (!c.meaning.empty()) {
    EXPECT_EQ(row->meaning, c.meaning) << "roll " << c.roll;
  }
}

// A roll that no row covers leaves the pick as it was: empty at the start
// of a name, or the row of the piece before. Names built from such picks
// join, capitalise and gloss their pieces as every other name does, and
// replace what the reused result held before.
TEST(UncoveredRollTest, NamesFromLeftOverPicks) {
  static constexpr std::array<RaceTable, 1> kTables{{{&kOverlap, "T", "T"}}};
  static constexpr std::array<Piece, 3> kPieces{{
      Piece::Word(kOverlap, "a"),
      Piece::Continue(kOverlap, "b"),
      Piece::Word(kOverlap, "c"),
  }};
  static constexpr std::array<Shape, 1> kShapes{{{0, 0, kPieces}}};
  static constexpr RaceDescription kRace{.id = "gaps",
                                         .title = "Gaps",
                                         .tables = kTables,
                                         .pattern_die = 0,
                                         .shapes = kShapes,
                                         .fixed_translation = {}};
  struct Case {
    std::string_view script;
    std::string_view name;
    std::string_view translation;
  };
  const Case cases[] = {
      {"d8:7,7,7", "", " = .  = .  = "},
      {"d8:7,1,7", "one One", " = . one = first. One = first"},
      {"d8:4,7,8", "Latelate Eight", "Late = wins. late = wins. Eight = last"},
  };
  for (const Case& c : cases) {
    testing::ScriptedSource source(c.script);
    GeneratedName out{"stale name", "stale translation"};
    GenerateName(kRace, source, out);
    EXPECT_EQ(out.name, c.name) << c.script;
    EXPECT_EQ(out.translation, c.translation) << c.script;
    EXPECT_EQ(source.unused(), 0u) << c.script;
  }
}

// A source's roll off its die is an error that names the roll and the die,
// never a name; the result keeps what it held.
TEST(RollOutOfRangeTest, RollsOffTheDieThrow) {
  struct Case {
    void (*generate)(RollSource&, GeneratedName&);
    std::string_view script;
    int roll;
    int die;
  };
  const Case cases[] = {
      {GenerateDragonName, "d20:1 d100:0", 0, 100},
      {GenerateDragonName, "d20:21", 21, 20},
      {GenerateDrowName, "d10:8 d49:3 d52:53", 53, 52},
      {GenerateSundrakName, "d100:1 d11:-1", -1, 11},
      {GenerateEshkVarName, "d100:101", 101, 100},
  };
  for (const Case& c : cases) {
    testing::ScriptedSource source(c.script);
    GeneratedName out{"stale name", "stale translation"};
    try {
      c.generate(source, out);
      ADD_FAILURE() << c.script << " made " << out.name;
    } catch (const RollOutOfRange& e) {
      EXPECT_EQ(e.roll(), c.roll) << c.script;
      EXPECT_EQ(e.die(), c.die) << c.script;
      EXPECT_EQ(std::string(e.what()),
                "roll " + std::to_string(c.roll) + " is not on a d" +
                    std::to_string(c.die) + ", which rolls 1 to " +
                    std::to_string(c.die));
    }
    EXPECT_EQ(out.name, "stale name") << c.script;
  }
}

// Texts that a word may start with, one a roll, to see what each
// capitalisation rule makes of them.
constexpr std::array<RangeRow, 9> kStartRows{{
    {1, 1, "wann", "w"},
    {2, 2, "a", "a"},
    {3, 3, "z", "z"},
    {4, 4, "'n", "n"},
    {5, 5, "Arum", "A"},
    {6, 6, "\xc3\xa2ri", "\xc3\xa2"},  // "âri"
    {7, 7, "`x", "`"},
    {8, 8, "{x", "{"},
    {9, 9, "'", "'"},
}};
constexpr auto kStartData = MakeTable<9, kStartRows>();
constexpr RangeTable kStarts = kStartData.table();
constexpr std::array<RaceTable, 1> kStartTables{{{&kStarts, "Starts", "Text"}}};

// A race of one glossed word from kStarts, capitalised by `capital`.
struct OneWordRace {
  explicit OneWordRace(Capital capital)
      : pieces{Piece::Word(kStarts, "start").WithCapital(capital)},
        shapes{Shape{0, 0, pieces}},
        race{.id = "starts",
             .title = "Starts",
             .tables = kStartTables,
             .pattern_die = 0,
             .shapes = shapes,
             .fixed_translation = {}} {}
  std::array<Piece, 1> pieces;
  std::array<Shape, 1> shapes;
  RaceDescription race;
};

TEST(CapitalTest, EachRuleCapitalisesOnlyItsLetter) {
  struct Case {
    int roll;
    std::string_view first;            // Capital::kFirst
    std::string_view past_apostrophe;  // Capital::kFirstPastApostrophe
  };
  const Case cases[] = {
      {1, "Wann", "Wann"}, {2, "A", "A"},       {3, "Z", "Z"},
      {4, "'n", "'N"},     {5, "Arum", "Arum"}, {6, "\xc3\x82ri", "\xc3\x82ri"},
      {7, "`x", "`x"},     {8, "{x", "{x"},     {9, "'", "'"},
  };
  const OneWordRace first(Capital::kFirst);
  const OneWordRace past(Capital::kFirstPastApostrophe);
  const OneWordRace stored(Capital::kAsStored);
  for (const Case& c : cases) {
    GeneratedName name;
    FixedRoll roll(c.roll);
    GenerateName(first.race, roll, name);
    EXPECT_EQ(name.name, c.first) << "roll " << c.roll;
    // The translation glosses the text as the name writes it.
    EXPECT_TRUE(name.translation.starts_with(std::string(c.first) + " = "))
        << name.translation;
    GenerateName(past.race, roll, name);
    EXPECT_EQ(name.name, c.past_apostrophe) << "roll " << c.roll;
    GenerateName(stored.race, roll, name);
    EXPECT_EQ(name.name, kStarts.RowForRoll(c.roll)->text) << "roll " << c.roll;
  }
}

// A name and translation too long for the engine's stack buffer go to the
// heap whole: ten pieces of a d1 table whose one text is 100 bytes. Under
// the sanitizers this also checks that no pointer is formed past the stack
// buffer before the heap is chosen.
TEST(LongNameTest, NamesPastTheStackBufferComeWhole) {
  const std::string text(100, 'x');
  const OwnedTable table(1, {{1, 1, text, "m"}});
  const std::array<RaceTable, 1> tables{{{&table.table(), "Long", "Text"}}};
  std::array<Piece, 10> pieces;
  pieces.fill(Piece::Continue(table.table(), "piece"));
  pieces[0] = Piece::Word(table.table(), "piece");
  const std::array<Shape, 1> shapes{{{0, 0, pieces}}};
  const RaceDescription race{.id = "long",
                             .title = "Long",
                             .tables = tables,
                             .pattern_die = 0,
                             .shapes = shapes,
                             .fixed_translation = {}};
  ASSERT_EQ(CheckDescription(race), "");
  std::string name = "X" + text.substr(1);
  std::string translation = name + " = m";
  for (int i = 1; i < 10; ++i) {
    name += text;
    translation += ". " + text + " = m";
  }
  FixedRoll roll(1);
  GeneratedName out;
  GenerateName(race, roll, out);
  EXPECT_EQ(out.name, name);
  EXPECT_EQ(out.translation, translation);
}

// Rows that share a text: "ka" twice with one meaning, and again with
// another. Each table stores equal rows once; a text under two meanings
// is then in two places, and the re-draw rule must still see it as the
// same text, by its characters.
constexpr std::array<RangeRow, 4> kSharedTextRows{{
    {1, 1, "ka", "fire"},
    {2, 2, "ka", "fire"},
    {3, 3, "ka", "sky"},
    {4, 4, "lo", "sea"},
}};
constexpr auto kSharedTextData = MakeTable<4, kSharedTextRows>();

TEST(EqualRowsTest, EqualTextsRedrawWhereverTheyAreStored) {
  const OwnedTable owned(
      4, std::vector<RangeRow>(kSharedTextRows.begin(), kSharedTextRows.end()));
  const RangeTable constant = kSharedTextData.table();
  for (const RangeTable* table : {&constant, &owned.table()}) {
    SCOPED_TRACE(table == &constant ? "made at compile time"
                                    : "made at run time");
    // Rows 1 and 2 are one gloss: their picks hold the same characters.
    std::array<Pick, 3> picks;
    testing::ScriptedSource rolls("1 2 3");
    for (Pick& pick : picks) table->Lookup(rolls, pick);
    EXPECT_EQ(picks[0].text.data(), picks[1].text.data());
    EXPECT_NE(picks[0].text.data(), picks[2].text.data());
    EXPECT_EQ(picks[2].text, "ka");
    EXPECT_EQ(picks[2].meaning, "sky");
    EXPECT_FALSE(table->texts_stored_once());
    const std::array<RaceTable, 1> tables{{{table, "Shared", "Syllable"}}};
    const std::array<Piece, 2> pieces{
        {Piece::Word(*table, "syllable"),
         Piece::Continue(*table, "syllable").DiffersFrom({0})}};
    const std::array<Shape, 1> shapes{{{0, 0, pieces}}};
    const RaceDescription race{.id = "shared",
                               .title = "Shared",
                               .tables = tables,
                               .pattern_die = 0,
                               .shapes = shapes,
                               .fixed_translation = {}};
    ASSERT_EQ(CheckDescription(race), "");
    // "ka" from row 1, then row 2 and row 3 repeat it; row 4 does not.
    for (const char* script : {"1 2 3 4", "3 1 2 4"}) {
      testing::ScriptedSource source(script);
      GeneratedName name;
      GenerateName(race, source, name);
      EXPECT_EQ(name.name, "Kalo") << script;
      EXPECT_EQ(source.unused(), 0u) << script;
    }
  }
}

// A roll entry keeps a text's and a meaning's size in 16 bits: a longer
// one is refused when the table is made, never cut short.
TEST(EqualRowsTest, TextsPastTheEntrysSizeAreRefused) {
  const std::string long_text(RollEntry::kMaxSize + 1, 'x');
  EXPECT_THROW(OwnedTable(1, {{1, 1, long_text, "m"}}), std::length_error);
  EXPECT_THROW(OwnedTable(1, {{1, 1, "x", long_text}}), std::length_error);
  // JSON-escaped, a quotation mark takes two bytes.
  const std::string quotes((RollEntry::kMaxSize + 1) / 2, '"');
  EXPECT_THROW(OwnedTable(1, {{1, 1, quotes, "m"}}), std::length_error);
  const std::string longest(RollEntry::kMaxSize, 'x');
  EXPECT_EQ(OwnedTable(1, {{1, 1, longest, "m"}}).table().RowForRoll(1)->text,
            longest);
}

// A table keeps its die in 16 bits: a die off 1 to kMaxDie is refused
// when the table is made, never wrapped to another.
TEST(EqualRowsTest, DiesOffTheirRangeAreRefused) {
  for (const int die : {0, -1, RangeTable::kMaxDie + 1, 65536 + 6}) {
    EXPECT_THROW(OwnedTable(die, {{1, 1, "x", "m"}}), std::invalid_argument)
        << die;
  }
  EXPECT_EQ(OwnedTable(RangeTable::kMaxDie, {{1, 1000, "x", "m"}})
                .table()
                .RowForRoll(RangeTable::kMaxDie)
                ->text,
            "x");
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
