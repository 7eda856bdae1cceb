/*
 * Builds a dice sheet from a race description and holds it against the name generator, so that a
 * player following the sheet gets the names the program makes. Made-up races are assembled at
 * compile time, from rows to tables to pieces to shapes to a description, and join the registry's
 * races as parameters of one suite. That suite compares bands, steps and rows with generated names
 * and table lookups. The tests after it fix exact wording, the rolls left to overlapping rows,
 * ids, and the table made from a list of names.
 */
#include "quillmarch/dice_sheet.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quillmarch/generation.h"
#include "quillmarch/race.h"
#include "quillmarch/races.h"
#include "quillmarch/recording_source.h"
#include "quillmarch/tables.h"
#include "tests/support/built_in_table.h"
#include "tests/support/scripted_source.h"

namespace quillmarch {
namespace {

// Made-up races that show what the sheet reads from a description.

// Two words or one, an epithet table, and syllables whose capital goes past
// an apostrophe.
constexpr std::array<RangeRow, 3> kMarshSyllableRows{{
    {1, 2, "'ul", "Toad"},
    {3, 4, "bo", "Reed"},
    {5, 6, "mek", "Mud"},
}};
// The blank inside "the Damp" matters to PartsOf below, which must not take it for the start of
// another word.
constexpr std::array<RangeRow, 2> kMarshEpithetRows{{
    {1, 3, "the Damp", ""},
    {4, 4, "Reedfoot", ""},
}};
// The first template argument is the die, here a d6 and a d4. These objects sit at namespace scope
// because the constexpr tables below hold their addresses, which a constant expression allows only
// for static storage.
constexpr auto kMarshSyllableData = MakeTable<6, kMarshSyllableRows>();
constexpr auto kMarshEpithetData = MakeTable<4, kMarshEpithetRows>();
constexpr RangeTable kMarshSyllables = kMarshSyllableData.table();
constexpr RangeTable kMarshEpithets = kMarshEpithetData.table();
constexpr std::array<RaceTable, 2> kMarshTables{{
    {&kMarshSyllables, "Marsh syllables", "Syllable"},
    {&kMarshEpithets, "Marsh epithets", "Epithet"},
}};
// With this capital rule "'ul" is written "'Ul"; the expected steps further down quote that very
// example.
constexpr Piece kMarshFirst = Piece::Word(kMarshSyllables, "syllable")
                                  .WithCapital(Capital::kFirstPastApostrophe);
constexpr Piece kMarshNext = Piece::Continue(kMarshSyllables, "syllable");
// The argument of DiffersFrom is the index of an earlier piece in the same shape. Rolls 1 and 2
// both give "'ul", so after a first roll of 1 a second roll of 1 or 2 is drawn again.
constexpr std::array<Piece, 2> kMarshOneWord{
    {kMarshFirst, kMarshNext.DiffersFrom({0})}};
constexpr std::array<Piece, 3> kMarshTwoWords{
    {kMarshFirst, kMarshFirst, Piece::Epithet(kMarshEpithets, "epithet")}};
// The third syllable is kept from the second only.
constexpr std::array<Piece, 3> kMarshLong{
    {kMarshFirst, kMarshNext.DiffersFrom({0}), kMarshNext.DiffersFrom({1})}};
// The bands must cover the d6 from 1 to 6 without a gap. The first and last shapes begin with the
// same two pieces but do not lie side by side, which makes the sheet write "Shapes 1-3 and 6".
constexpr std::array<Shape, 3> kMarshShapes{{
    {1, 3, kMarshOneWord},
    {4, 5, kMarshTwoWords},
    {6, 6, kMarshLong},
}};
// An empty fixed_translation means that the translation is put together from the glosses of the
// pieces.
constexpr RaceDescription kMarsh{.id = "marsh",
                                 .title = "Marsh",
                                 .tables = kMarshTables,
                                 .pattern_die = 6,
                                 .shapes = kMarshShapes,
                                 .fixed_translation = {}};

// One shape of two names from two tables, and one fixed translation.
constexpr std::array<RangeRow, 3> kStoneClanRows{{
    {1, 1, "ka", ""},
    {2, 2, "ro", ""},
    {3, 3, "um", ""},
}};
// "ka" stands in both tables on purpose: a clan roll of 1 followed by a given name roll of 1
// repeats the text, so the re-draw rule has work to do across two tables.
constexpr std::array<RangeRow, 3> kStoneGivenRows{{
    {1, 1, "ka", ""},
    {2, 2, "bel", ""},
    {3, 3, "dun", ""},
}};
constexpr auto kStoneClanData = MakeTable<3, kStoneClanRows>();
constexpr auto kStoneGivenData = MakeTable<3, kStoneGivenRows>();
constexpr RangeTable kStoneClans = kStoneClanData.table();
constexpr RangeTable kStoneGiven = kStoneGivenData.table();
constexpr std::array<RaceTable, 2> kStoneTables{{
    {&kStoneClans, "Stone clans", "Clan"},
    {&kStoneGiven, "Stone given names", "Given name"},
}};
constexpr std::array<Piece, 2> kStoneNames{{
    Piece::Word(kStoneClans, "clan name").Unglossed(),
    Piece::Word(kStoneGiven, "given name").Unglossed().DiffersFrom({0}),
}};
// The band 0-0 goes with a pattern die of 0: there is one shape and no roll to choose it.
constexpr std::array<Shape, 1> kStoneShapes{{{0, 0, kStoneNames}}};
constexpr RaceDescription kStone{
    .id = "stone",
    .title = "Stone",
    .tables = kStoneTables,
    .pattern_die = 0,
    .shapes = kStoneShapes,
    .fixed_translation = "Stone names keep their meanings to themselves."};

// As many pieces as a shape holds, each kept from the one before; the
// labels are left to the table.
constexpr std::array<RangeRow, 2> kLongRows{{
    {1, 1, "la", "Song"},
    {2, 2, "mi", "Sea"},
}};
constexpr auto kLongData = MakeTable<2, kLongRows>();
constexpr RangeTable kLongSyllables = kLongData.table();
constexpr std::array<RaceTable, 1> kLongTables{{
    {&kLongSyllables, "Long syllables", "Syllable"},
}};
// A lambda run at compile time fills the array, since each piece after the first names its
// predecessor by index. With only two texts the rule makes them alternate: a first roll of 1 gives
// "la", then "mi", then "la" again, up to the last piece.
constexpr std::array<Piece, kMaxPieces> kLongPieces = [] {
  std::array<Piece, kMaxPieces> pieces{};
  pieces[0] = Piece::Word(kLongSyllables, "");
  // Starts at 1 because piece 0 has no earlier piece to differ from.
  for (int i = 1; i < static_cast<int>(kMaxPieces); ++i) {
    pieces[static_cast<std::size_t>(i)] =
        Piece::Continue(kLongSyllables, "").DiffersFrom({i - 1});
  }
  return pieces;
}();
constexpr std::array<Shape, 1> kLongShapes{{{0, 0, kLongPieces}}};
constexpr RaceDescription kLong{.id = "long",
                                .title = "Long",
                                .tables = kLongTables,
                                .pattern_die = 0,
                                .shapes = kLongShapes,
                                .fixed_translation = {}};

// The registry's races and the made-up ones.
std::vector<const RaceDescription*> EveryDescription() {
  // Pointers are enough here: the made-up descriptions have static storage, so they are still
  // there when the tests run.
  std::vector<const RaceDescription*> races;
  for (const RaceInfo& race : kRaces) races.push_back(&race.description());
  for (const RaceDescription* race : {&kMarsh, &kStone, &kLong}) {
    races.push_back(race);
  }
  return races;
}

// What can be read back from a finished name and its translation, to compare with the fields of
// the same names in a ShapeBand.
struct NameParts {
  int words;
  int glossed;
  bool epithet;
};

// Counts from the written text alone, so the check does not lean on the pieces. "Ru, the Wise"
// with "Ru = Friend" gives one word, one gloss and an epithet. It holds only while no syllable or
// name text has a blank of its own and no meaning contains " = ".
NameParts PartsOf(const GeneratedName& name) {
  const std::size_t comma = name.name.find(", ");
  // Cuts the epithet off before blanks are counted. Without a comma, find gives npos and substr
  // keeps the whole name.
  const std::string_view words = std::string_view(name.name).substr(0, comma);
  NameParts parts{1, 0, comma != std::string::npos};
  for (const char c : words) parts.words += c == ' ';
  for (std::size_t at = name.translation.find(" = "); at != std::string::npos;
       at = name.translation.find(" = ", at + 1)) {
    ++parts.glossed;
  }
  return parts;
}

class DiceSheetTest : public ::testing::TestWithParam<const RaceDescription*> {
};

// An empty string means no complaint. A slip in a made-up description shows here by name instead
// of only as a puzzling mismatch in the tests below.
TEST_P(DiceSheetTest, DescriptionIsValid) {
  EXPECT_EQ(CheckDescription(*GetParam()), "");
}

// Every pattern roll of a band, with many different later rolls, gives a
// name of the band's shape; and every die the engine rolls is the pattern
// die or the die of one of the sheet's tables.
TEST_P(DiceSheetTest, ShapeBandsAgreeWithTheEngine) {
  const RaceDescription& race = *GetParam();
  const DiceSheet sheet = MakeDiceSheet(race);
  EXPECT_EQ(sheet.title, race.title);
  EXPECT_EQ(sheet.pattern_die, race.pattern_die);
  // Only die sizes are compared, not which table a roll was meant for; Marsh gives the set 4 and
  // 6.
  std::set<int> table_dice;
  for (const SheetTable& table : sheet.tables) {
    table_dice.insert(table.table->die());
  }

  // The low end the next band must have. For Marsh it goes 1, 4, 6, 7, and the last value less one
  // is the die, 6. Without a pattern die it starts at 0, the single band 0-0 moves it to 1, and
  // the final check compares 0 with 0.
  int next_low = sheet.pattern_die > 0 ? 1 : 0;
  GeneratedName name;
  for (const ShapeBand& band : sheet.shapes) {
    ASSERT_EQ(band.low, next_low) << "bands leave a gap or overlap";
    next_low = band.high + 1;
    EXPECT_EQ(band.shape.find("comma") != std::string::npos, band.epithet)
        << band.shape;
    for (int p = band.low; p <= band.high; ++p) {
      for (std::uint64_t seed = 0; seed < 200; ++seed) {
        // The pattern roll p (none without a pattern die), then seeded dice.
        testing::ScriptedSource rolls(
            p > 0 ? std::vector<int>{p} : std::vector<int>{},
            testing::ScriptedSource::kThenSeeded, seed);
        // The recorder sits between the engine and the scripted dice, so the test sees which dice
        // were asked for as well as the name they made.
        RecordingSource recording(rolls);
        GenerateName(race, recording, name);

        const NameParts parts = PartsOf(name);
        EXPECT_EQ(parts.words, band.words)
            << race.id << " " << p << ": " << name.name;
        EXPECT_EQ(parts.glossed, band.glossed)
            << race.id << " " << p << ": " << name.translation;
        EXPECT_EQ(parts.epithet, band.epithet)
            << race.id << " " << p << ": " << name.name;

        std::size_t from = 0;
        // The pattern roll has to come first. It is checked here and then skipped, so that its die
        // is not looked for among the table dice.
        if (sheet.pattern_die > 0) {
          ASSERT_EQ(recording.rolls()[0], (DieRoll{sheet.pattern_die, p}));
          from = 1;
        }
        for (std::size_t i = from; i < recording.rolls().size(); ++i) {
          EXPECT_TRUE(table_dice.contains(recording.rolls()[i].die))
              << race.id << " rolls a d" << recording.rolls()[i].die
              << " that no table of its sheet has";
        }
      }
    }
  }
  EXPECT_EQ(next_low - 1, sheet.pattern_die) << "bands stop short of the die";
}

// The steps name every table with its die, as "d100 on Dragon syllables",
// and say "not glossed" only of a race whose translation glosses pieces.
TEST_P(DiceSheetTest, StepsNameEveryTableWithItsDie) {
  const DiceSheet sheet = MakeDiceSheet(*GetParam());
  for (const SheetTable& table : sheet.tables) {
    // Leaves out the word "roll", which a step may write with a capital or without: "d6 on Marsh
    // syllables" is found in both.
    const std::string roll =
        "d" + std::to_string(table.table->die()) + " on " + table.title;
    bool named = false;
    // The loop goes on after the table is found, because the check on "glossed" has to see each
    // step.
    for (const std::string& step : sheet.steps) {
      named = named || step.find(roll) != std::string::npos;
      if (!GetParam()->fixed_translation.empty()) {
        EXPECT_EQ(step.find("glossed"), std::string::npos) << step;
      }
    }
    EXPECT_TRUE(named) << "no step says \"" << roll << "\"";
  }
}

// Each roll of every table a player rolls on lies in the spans of exactly
// one row: the row a lookup of that roll gives (for the pattern roll, the
// shape the engine picks). Ids are unique and led by the race's title.
TEST_P(DiceSheetTest, RowsHoldTheRollsALookupGivesThem) {
  const RaceDescription& race = *GetParam();
  const DiceSheet sheet = MakeDiceSheet(race);
  EXPECT_EQ(sheet.race_id, race.id);
  std::set<std::string> ids;
  // For a race with a pattern die the list also holds the pattern table, which gets its own
  // comparison below.
  for (const SheetTable* table : RolledTables(sheet)) {
    EXPECT_TRUE(ids.insert(table->id).second) << table->id;
    EXPECT_TRUE(table->id.starts_with(TableId(race.title))) << table->id;
    // Maps a roll to the index of the row that claims it, -1 while none does. The extra element
    // lets a roll be its own index: a d6 needs 7, and element 0 stays unused.
    std::vector<int> row_of(static_cast<std::size_t>(table->die) + 1, -1);
    for (std::size_t r = 0; r < table->rows.size(); ++r) {
      int last = 0;
      for (const RollSpan& span : table->rows[r].rolls) {
        // Spans of one row must rise and leave a gap, or they should have been one span: 1-2 then
        // 5-6 passes as 5 > 3, but 1-2 then 3-4 fails. A last of 0 means there is no earlier span.
        if (last > 0) {
          EXPECT_GT(span.low, last + 1) << table->title;
        }
        EXPECT_LE(span.low, span.high);
        last = span.high;
        for (int roll = span.low; roll <= span.high; ++roll) {
          // Must stop the test rather than just report, since the roll is used as an index into
          // row_of right after.
          ASSERT_TRUE(roll >= 1 && roll <= table->die) << table->title;
          EXPECT_EQ(row_of[static_cast<std::size_t>(roll)], -1)
              << table->title << " roll " << roll << " in two rows";
          row_of[static_cast<std::size_t>(roll)] = static_cast<int>(r);
        }
      }
    }
    // The pass above finds rolls claimed twice; this one finds rolls claimed by no row, and stops
    // before -1 could be used as an index.
    for (int roll = 1; roll <= table->die; ++roll) {
      const int r = row_of[static_cast<std::size_t>(roll)];
      ASSERT_GE(r, 0) << table->title << " roll " << roll << " in no row";
      const SheetRow& row = table->rows[static_cast<std::size_t>(r)];
      // The pattern table is known by its address inside the sheet. It is compared through
      // ShapeForRoll, whose distance from the first shape is the row index: a Marsh roll of 4
      // picks shape 1, so it must lie in row 1.
      if (table == &sheet.pattern) {
        EXPECT_EQ(race.pattern_die, table->die);
        EXPECT_EQ(ShapeForRoll(race, roll) - race.shapes.data(), r);
        continue;
      }
      // Compares text and meaning, not row positions, so it checks what the player reads off the
      // sheet.
      const RangeRow* looked_up = table->table->RowForRoll(roll);
      ASSERT_NE(looked_up, nullptr);
      EXPECT_EQ(row.text, looked_up->text) << table->title << " " << roll;
      EXPECT_EQ(row.meaning, looked_up->meaning) << table->title;
    }
  }
}

// The race id becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there and wants each name once, so a new made-up race needs an id that fits.
INSTANTIATE_TEST_SUITE_P(
    Races, DiceSheetTest, ::testing::ValuesIn(EveryDescription()),
    [](const ::testing::TestParamInfo<const RaceDescription*>& param) {
      return std::string(param.param->id);
    });

std::vector<std::string> ShapesOf(const DiceSheet& sheet) {
  std::vector<std::string> shapes;
  for (const ShapeBand& band : sheet.shapes) shapes.push_back(band.shape);
  return shapes;
}

// Shapes that begin alike share their first steps; a step says where its
// piece goes, its capital, its gloss and its re-draw rule.
TEST(DiceSheetWordsTest, MarshSheetIsReadFromItsPieces) {
  const DiceSheet sheet = MakeDiceSheet(kMarsh);
  // The first shape says "different" because its second syllable is kept from its first. The last
  // must not say so: its third syllable is kept from the second only, so "'ul", "bo", "'ul" is
  // allowed.
  EXPECT_EQ(ShapesOf(sheet),
            (std::vector<std::string>{
                "one word of two different syllables",
                "two words of one syllable each, then a comma and an epithet",
                "one word of three syllables"}));
  // Eight pieces in three shapes become four steps. The first names no shapes, as all three begin
  // with the same piece. The branch of shapes 1-3 and 6 is then followed to its end before 4-5, so
  // the steps do not run in the order of the pattern rolls.
  EXPECT_EQ(
      sheet.steps,
      (std::vector<std::string>{
          "Roll d6 on Marsh syllables for the first word's first syllable, "
          "with a capital letter (\"'ul\" becomes \"'Ul\").",
          "Shapes 1-3 and 6: roll d6 on Marsh syllables for the second "
          "syllable, written on in lower case; roll again while it repeats "
          "the first syllable. Shapes 1-3 end here.",
          "Shape 6: roll d6 on Marsh syllables for the third syllable, "
          "written on in lower case; roll again while it repeats the second "
          "syllable.",
          "Shapes 4-5: roll d6 on Marsh syllables for the second word's "
          "syllable, after a blank, with a capital letter (\"'ul\" becomes "
          "\"'Ul\"); it may repeat the first word's syllable. Then roll d4 "
          "on Marsh epithets for the epithet, after a comma; it is not "
          "glossed."}));
  EXPECT_EQ(sheet.translation,
            "Translation: each syllable as the name writes it, \" = \" and "
            "its meaning, the pieces joined by \". \"; an epithet is not "
            "glossed.");
}

TEST(DiceSheetWordsTest, StoneSheetShowsItsOneTranslation) {
  const DiceSheet sheet = MakeDiceSheet(kStone);
  EXPECT_EQ(ShapesOf(sheet),
            std::vector<std::string>{"a clan and a given name"});
  // With a single shape no step names shapes. The pieces are unglossed, yet the steps do not
  // mention it, since the fixed translation glosses nothing anyway.
  EXPECT_EQ(sheet.steps,
            (std::vector<std::string>{
                "Roll d3 on Stone clans for the clan name, with a capital "
                "letter.",
                "Roll d3 on Stone given names for the given name, after a "
                "blank, with a capital letter; roll again while it repeats "
                "the clan name."}));
  EXPECT_EQ(sheet.translation,
            "The translation is always \"Stone names keep their meanings to "
            "themselves.\"");
}

TEST(DiceSheetWordsTest, LongestShapeTakesItsLabelsFromTheTable) {
  const DiceSheet sheet = MakeDiceSheet(kLong);
  EXPECT_EQ(ShapesOf(sheet), std::vector<std::string>{"32 syllables"});
  // One step for each piece. The assertion must stop the test on a wrong size, because back() on
  // an empty vector is undefined.
  ASSERT_EQ(sheet.steps.size(), kMaxPieces);
  // Piece 31, counted from 0, is the 32nd syllable and its rule names piece 30, the 31st; this
  // also covers the endings "nd" and "st" beyond twenty.
  EXPECT_EQ(sheet.steps.back(),
            "Roll d2 on Long syllables for the 32nd syllable, written on in "
            "lower case; roll again while it repeats the 31st syllable.");
}

// The Dragon sheet once glossed an epithet that Dragon names never have.
TEST(DiceSheetWordsTest, RegistrySheetsMentionEpithetsOnlyWhereTheyAre) {
  // The expectation comes from the pieces themselves, so it works in both directions: a race with
  // an epithet piece must have the remark, and a race without one must not.
  for (const RaceInfo& race : kRaces) {
    bool epithet = false;
    for (const Shape& shape : race.description().shapes) {
      for (const Piece& piece : shape.pieces) {
        epithet = epithet || piece.join == Join::kEpithet;
      }
    }
    const DiceSheet sheet = MakeDiceSheet(race.description());
    EXPECT_EQ(sheet.translation.find("not glossed") != std::string::npos,
              epithet)
        << race.id() << ": " << sheet.translation;
  }
}

// The row is an index counted from 0 into the table's rows, not a roll.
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
// A later row takes rolls from earlier ones. The third covers the whole d6, so neither of the
// first two keeps a roll.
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
  // In kCut, "wide" starts with 1-10 and loses 3-4, 7 and 9 to later rows, which leaves 1-2, 5-6,
  // 8 and 10. A lone roll is written without a hyphen, and a row left with nothing gives an empty
  // text.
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
  // The cases above find their rows by position. This ties index 18 to its text, so a row inserted
  // earlier in the table shows up as such.
  EXPECT_EQ((*testing::BuiltInTable("Halfling syllables")).rows()[18].text,
            "illi");
}

// The sheet's rows keep the same rolls, as spans, and the rows no roll
// reaches.
TEST(RollsForRowTest, SheetRowsListTheSameRolls) {
  // These locals are static because the constexpr shapes refer to the pieces, and a constant
  // expression may only refer to objects of static storage.
  static constexpr std::array<RaceTable, 2> tables{{
      {&kCut, "Cut rows", "Text"},
      {&kHidden, "Hidden rows", "Text"},
  }};
  static constexpr std::array<Piece, 2> pieces{
      {Piece::Word(kCut, "cut").Unglossed(),
       Piece::Word(kHidden, "hidden").Unglossed()}};
  static constexpr std::array<Shape, 1> shapes{{{0, 0, pieces}}};
  const RaceDescription race{.id = "cut",
                             .title = "Cut",
                             .tables = tables,
                             .pattern_die = 0,
                             .shapes = shapes,
                             .fixed_translation = "None."};
  // A row that no roll reaches does not make a description invalid.
  ASSERT_EQ(CheckDescription(race), "");
  const DiceSheet sheet = MakeDiceSheet(race);
  ASSERT_EQ(sheet.tables.size(), 2u);
  // A lone roll is a span with equal ends, so 8 is kept as 8 to 8.
  EXPECT_EQ(sheet.tables[0].rows[0].rolls,
            (std::vector<RollSpan>{{1, 2}, {5, 6}, {8, 8}, {10, 10}}));
  EXPECT_TRUE(sheet.tables[1].rows[0].rolls.empty());
  // Index r means the same row on both sides because the sheet keeps unreachable rows; dropping
  // them would shift the rows that follow.
  for (const SheetTable& table : sheet.tables) {
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
      EXPECT_EQ(RollsText(table.rows[r].rolls),
                RollsForRow(*table.table, table.table->rows()[r]));
    }
  }
  // Without a pattern die the pattern table has die 0 and is left out of the rolled tables, so
  // only the two text tables remain.
  EXPECT_EQ(sheet.pattern.die, 0);
  EXPECT_EQ(RolledTables(sheet).size(), 2u);
  // The race's title is put in front only if the table's title does not begin with it already:
  // "Cut rows" stays "cut-rows", while "Hidden rows" becomes "cut-hidden-rows".
  EXPECT_EQ(sheet.tables[0].id, "cut-rows");
  EXPECT_EQ(sheet.tables[1].id, "cut-hidden-rows");
}

TEST(TableIdTest, LowerCaseLettersDigitsAndHyphens) {
  // Accented letters fall back to plain ones, and "Æ" and "Þ" to two letters each. A run of other
  // characters becomes one hyphen, with none at either end, so the apostrophe and blank after
  // "ôht" give a single one. If nothing usable is left, the id is "table", never empty.
  const std::array<std::pair<std::string_view, std::string_view>, 7> cases{{
      {"Dragon syllables", "dragon-syllables"},
      {"Eshk'Var names", "eshk-var-names"},
      {"Sundrak ôht' words, 2nd", "sundrak-oht-words-2nd"},
      {"  Ærwen | \"Þorn\" ÿ  ", "aerwen-thorn-y"},
      {"日本", "table"},
      {"", "table"},
      {"a×b", "a-b"},
  }};
  for (const auto& [text, id] : cases) EXPECT_EQ(TableId(text), id) << text;
}

TEST(NameTableTest, OneRollANameWithItsTranslation) {
  const std::vector<GeneratedName> names{{"Agyrt", "Agyrt = Ancient"},
                                         {"Ru, the Wise", "Ru = Friend"}};
  // The die is the number of names, here 2, and the names take the rolls from 1 in list order: the
  // one at index 1 has the span 2 to 2. A name's translation goes into the row's meaning.
  const SheetTable table =
      MakeNameTable(InfoFor(Race::kDragon).description(), names);
  EXPECT_EQ(table.title, "Dragon names");
  EXPECT_EQ(table.id, "dragon-names");
  EXPECT_EQ(table.die, 2);
  ASSERT_EQ(table.rows.size(), 2u);
  EXPECT_EQ(table.rows[1].text, "Ru, the Wise");
  EXPECT_EQ(table.rows[1].meaning, "Ru = Friend");
  EXPECT_EQ(table.rows[1].rolls, (std::vector<RollSpan>{{2, 2}}));
}

}  // namespace
}  // namespace quillmarch
