// The checks of a race and its tables: each fault found where it is, with
// the words a game master reads.
#include "quillmarch/race_check.h"

#include <gtest/gtest.h>

#include <array>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch {
namespace {

// Shorthand for the value a fault holds in each position that does not apply to it, so that Place
// can use it as its default.
constexpr std::size_t kNowhere = RaceFault::kNowhere;

// Where a fault is, and the rolls it names.
struct Place {
  // Indexes count from 0, while the messages count rows and pieces from 1: a case with .row = 1
  // expects the words "row 2". A field that a case leaves out stays kNowhere and is still
  // compared, so a fault that names a position it should not have fails the test too.
  std::size_t table = kNowhere;
  std::size_t row = kNowhere;
  std::size_t shape = kNowhere;
  std::size_t piece = kNowhere;
  // What the pair holds depends on the kind of fault: the rolls of a row or of a shape's band, the
  // span of rolls that no row covers, or, for a die out of range, the die itself in low with high
  // left at 0.
  int low = 0;
  int high = 0;
};

// Compares field by field with EXPECT rather than ASSERT, so one run shows every position that is
// wrong, not just the first.
void ExpectPlace(const RaceFault& fault, const Place& want) {
  EXPECT_EQ(fault.table, want.table);
  EXPECT_EQ(fault.row, want.row);
  EXPECT_EQ(fault.shape, want.shape);
  EXPECT_EQ(fault.piece, want.piece);
  EXPECT_EQ(fault.low, want.low);
  EXPECT_EQ(fault.high, want.high);
}

// One die with its rows and the single fault expected of them. Where rows break more than one
// rule, the case also fixes which fault is reported first.
struct RowsCase {
  // Becomes the last part of the test's name, so it must be unique in its suite and made of
  // letters, digits and underscores, as GoogleTest demands.
  std::string name;
  int die;
  std::vector<RangeRow> rows;
  FaultKind kind;
  Place place;
  // The whole text, compared exactly; empty for sound rows.
  std::string message;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RowsCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const RowsCase& c, std::ostream* os) { *os << c.name; }

class RowsCheckTest : public ::testing::TestWithParam<RowsCase> {};

TEST_P(RowsCheckTest, FindsTheFaultAndWhere) {
  const RowsCase& c = GetParam();
  const RaceFault fault = CheckTableRows(c.die, c.rows);
  EXPECT_EQ(fault.kind, c.kind);
  ExpectPlace(fault, c.place);
  // Describe needs the very die and rows that were checked: it turns the fault's index back into a
  // row's text, as index 1 into "row 2 ("y")".
  EXPECT_EQ(Describe(fault, c.die, c.rows), c.message);
  // CheckRows goes from rows to words in one call, and must agree with checking and describing in
  // two steps.
  EXPECT_EQ(CheckRows(c.die, c.rows), c.message);
}

// Several cases pin the order of the checks. DieZero's row 1-1 is not on a d0 either, but the die
// is named. Backwards leaves rolls 3 and 4 of its d4 without a row, and BelowOne leaves 1 and 2 of
// its d2, yet the row at fault is reported before the rolls that give no row. Sound has a row with
// an empty meaning: that is no fault of a table by itself, only of a race that glosses it. A span
// of one roll is written as one number, "0" and not "0-0".
INSTANTIATE_TEST_SUITE_P(
    Faults, RowsCheckTest,
    ::testing::Values(
        RowsCase{"Sound",
                 2,
                 {{1, 1, "x", "X"}, {2, 2, "y", ""}},
                 FaultKind::kNone,
                 {},
                 ""},
        RowsCase{"DieZero",
                 0,
                 {{1, 1, "x", "X"}},
                 FaultKind::kDieOutOfRange,
                 {.low = 0},
                 "the die d0 is not one of d1 to d1000"},
        RowsCase{"DieTooLarge",
                 1001,
                 {{1, 1001, "x", "X"}},
                 FaultKind::kDieOutOfRange,
                 {.low = 1001},
                 "the die d1001 is not one of d1 to d1000"},
        RowsCase{
            "NoRows", 6, {}, FaultKind::kNoRows, {}, "the table has no rows"},
        RowsCase{"Backwards",
                 4,
                 {{1, 2, "x", "X"}, {4, 3, "y", "Y"}},
                 FaultKind::kRowBackwards,
                 {.row = 1, .low = 4, .high = 3},
                 "row 2 (\"y\"): its rolls 4-3 run backwards"},
        RowsCase{"OffTheDie",
                 2,
                 {{1, 3, "x", "X"}},
                 FaultKind::kRowOffTheDie,
                 {.row = 0, .low = 1, .high = 3},
                 "row 1 (\"x\"): its rolls 1-3 are not all on a d2, which "
                 "rolls 1 to 2"},
        RowsCase{"BelowOne",
                 2,
                 {{0, 0, "x", "X"}},
                 FaultKind::kRowOffTheDie,
                 {.row = 0, .low = 0, .high = 0},
                 "row 1 (\"x\"): its rolls 0 are not all on a d2, which rolls "
                 "1 to 2"},
        RowsCase{"EmptyText",
                 2,
                 {{1, 1, "x", "X"}, {2, 2, "", "Y"}},
                 FaultKind::kEmptyText,
                 {.row = 1, .low = 2, .high = 2},
                 "row 2 has an empty text"},
        RowsCase{"RollsWithoutRow",
                 4,
                 {{1, 1, "x", "X"}, {4, 4, "y", "Y"}},
                 FaultKind::kRollsGiveNoRow,
                 {.low = 2, .high = 3},
                 "the rolls 2-3 of the d4 give no row"},
        RowsCase{"LastRollWithoutRow",
                 3,
                 {{1, 2, "x", "X"}},
                 FaultKind::kRollsGiveNoRow,
                 {.low = 3, .high = 3},
                 "the roll 3 of the d3 gives no row"}),
    [](const auto& c) { return c.param.name; });

// A sound race to break: a d4 pattern die, shape 1-2 of one piece and shape
// 3-4 of two, on a d2 table.
struct Probe {
  // The table is built even from rows that run backwards or leave a roll out. Making it does not
  // refuse them, so such faults are left for CheckRace to find.
  explicit Probe(std::vector<RangeRow> rows = {{1, 1, "x", "X"},
                                               {2, 2, "y", "Y"}})
      : syllables(2, rows) {
    // The race lists this table by address, and the pieces below point to the same one. That
    // shared address is what makes a piece's table one of the race's.
    tables = {{&syllables.table(), "Probe syllables", "Syllable"}};
    one = {Piece::Word(syllables.table(), "syllable")};
    two = {Piece::Word(syllables.table(), "syllable"),
           Piece::Continue(syllables.table(), "syllable")};
    // The shapes view the piece vectors and the race views the shapes, so each must be filled
    // before the next is made. Changing an element in place shows through to the race; resizing or
    // replacing a vector does not, and the view must then be set again.
    shapes = {{1, 2, one}, {3, 4, two}};
    race = {.id = "probe",
            .title = "Probe",
            .tables = tables,
            .pattern_die = 4,
            .shapes = shapes,
            .fixed_translation = {}};
  }
  // A copy's shapes, pieces and race would still point into the probe it was copied from.
  // Declaring this also keeps the compiler from supplying a move constructor.
  Probe(const Probe&) = delete;

  // Declared before everything that points to it, so it is made first and destroyed last.
  OwnedTable syllables;
  // Sound in itself but never listed in the race's tables, so a piece that draws from it has just
  // that one fault.
  OwnedTable other{1, {{1, 1, "z", "Z"}}};
  std::vector<RaceTable> tables;
  std::vector<Piece> one;
  std::vector<Piece> two;
  std::vector<Shape> shapes;
  RaceDescription race;
};

// One way to break the probe: through the rows its table is made from, through a change to the
// finished probe, or through both.
struct RaceCase {
  std::string name;
  std::vector<RangeRow> rows;  // of the probe's table
  // Runs after the constructor, so it may alter the race itself or the vectors that the race
  // views.
  std::function<void(Probe&)> change;
  FaultKind kind;
  Place place;
  std::string message;
};

void PrintTo(const RaceCase& c, std::ostream* os) { *os << c.name; }

class RaceCheckTest : public ::testing::TestWithParam<RaceCase> {};

TEST_P(RaceCheckTest, FindsTheFaultAndWhere) {
  const RaceCase& c = GetParam();
  // A fresh probe for each case, so no change carries over into the next.
  Probe probe(c.rows);
  c.change(probe);
  const RaceFault fault = CheckRace(probe.race);
  EXPECT_EQ(fault.kind, c.kind);
  ExpectPlace(fault, c.place);
  // Describe reads the race as changed: the band "3-4", the piece's label and the table's title
  // all come from it, by way of the fault's indexes.
  EXPECT_EQ(Describe(fault, probe.race), c.message);
  EXPECT_EQ(CheckDescription(probe.race), c.message);
}

// Sound on the probe's d2: each roll has a row, and each row a text and a meaning. A case that
// uses these rows gets its fault from its change alone.
const std::vector<RangeRow> kRows = {{1, 1, "x", "X"}, {2, 2, "y", "Y"}};
// For the cases whose rows alone decide the outcome.
const auto kAsIs = [](Probe&) {};

// A table's fault comes back with its table index set and the table's title before the words. Here
// too the order counts: with a pattern die of 1001 the bands also end early, at 4, but the die is
// reported. The redraw cases turn on the texts a table can give: with "x" on both rolls a second
// piece can never differ from the first, while with "x" and "y" one text is always left.
INSTANTIATE_TEST_SUITE_P(
    Faults, RaceCheckTest,
    ::testing::Values(
        RaceCase{"Sound", kRows, kAsIs, FaultKind::kNone, {}, ""},
        RaceCase{"NoId",
                 kRows,
                 [](Probe& p) { p.race.id = {}; },
                 FaultKind::kNoId,
                 {},
                 "the race has no id"},
        RaceCase{"NoTitle",
                 kRows,
                 [](Probe& p) { p.race.title = {}; },
                 FaultKind::kNoTitle,
                 {},
                 "the race has no title"},
        RaceCase{"TableRollWithoutRow",
                 {{1, 1, "x", "X"}},
                 kAsIs,
                 FaultKind::kRollsGiveNoRow,
                 {.table = 0, .low = 2, .high = 2},
                 "Probe syllables: the roll 2 of the d2 gives no row"},
        RaceCase{"TableRowBackwards",
                 {{1, 1, "x", "X"}, {2, 1, "y", "Y"}},
                 kAsIs,
                 FaultKind::kRowBackwards,
                 {.table = 0, .row = 1, .low = 2, .high = 1},
                 "Probe syllables: row 2 (\"y\"): its rolls 2-1 run "
                 "backwards"},
        RaceCase{"NoShape",
                 kRows,
                 [](Probe& p) { p.race.shapes = {}; },
                 FaultKind::kNoShape,
                 {},
                 "the race has no shape"},
        RaceCase{"ShapesWithoutPatternDie",
                 kRows,
                 [](Probe& p) { p.race.pattern_die = 0; },
                 FaultKind::kShapesWithoutPatternDie,
                 {.shape = 1},
                 "a race without a pattern die has one shape"},
        RaceCase{"PatternDieTooLarge",
                 kRows,
                 [](Probe& p) { p.race.pattern_die = 1001; },
                 FaultKind::kPatternDieOutOfRange,
                 {.low = 1001},
                 "the pattern die d1001 is not one of d1 to d1000"},
        RaceCase{"BandNotFromOne",
                 kRows,
                 [](Probe& p) { p.shapes[0].low = 2; },
                 FaultKind::kBandOutOfOrder,
                 {.shape = 0, .low = 2, .high = 2},
                 "the shapes' pattern rolls must run from 1 up, each band "
                 "after the one before: 2 does not follow the start"},
        RaceCase{"BandGap",
                 kRows,
                 [](Probe& p) { p.shapes[1].low = 4; },
                 FaultKind::kBandOutOfOrder,
                 {.shape = 1, .low = 4, .high = 4},
                 "the shapes' pattern rolls must run from 1 up, each band "
                 "after the one before: 4 does not follow 2"},
        RaceCase{"BandBackwards",
                 kRows,
                 [](Probe& p) {
                   // Starting at 4 this band also leaves a gap after 2, but running backwards is
                   // the fault expected.
                   p.shapes[1] = {4, 3, p.two};
                 },
                 FaultKind::kBandBackwards,
                 {.shape = 1, .low = 4, .high = 3},
                 "the shapes' pattern rolls must run from 1 up, each band "
                 "after the one before: 4-3 does not follow 2"},
        RaceCase{"BandPastTheDie",
                 kRows,
                 [](Probe& p) { p.shapes[1].high = 5; },
                 FaultKind::kBandPastTheDie,
                 {.shape = 1, .low = 3, .high = 5},
                 "the shapes' pattern rolls end at 5, not at the d4's 4"},
        RaceCase{"BandsEndEarly",
                 kRows,
                 [](Probe& p) { p.shapes[1].high = 3; },
                 FaultKind::kBandsEndEarly,
                 {.shape = 1, .low = 3, .high = 3},
                 "the shapes' pattern rolls end at 3, not at the d4's 4"},
        RaceCase{"NoPieces",
                 kRows,
                 [](Probe& p) { p.shapes[0].pieces = {}; },
                 FaultKind::kNoPieces,
                 {.shape = 0},
                 "shape 1-2 has no pieces"},
        RaceCase{"OneShapeNoPieces",
                 kRows,
                 [](Probe& p) {
                   // Without a pattern die the one shape has no band to be named by, so the
                   // message says "the shape" and not "shape 1-2".
                   p.race.pattern_die = 0;
                   p.shapes = {{0, 0, {}}};
                   // The race's view still has the old length of two shapes, so it is set again to
                   // see the single new one.
                   p.race.shapes = p.shapes;
                 },
                 FaultKind::kNoPieces,
                 {.shape = 0},
                 "the shape has no pieces"},
        RaceCase{"TooManyPieces",
                 kRows,
                 [](Probe& p) {
                   // One piece over the limit, 32 + 1 = 33. The added pieces copy a sound
                   // continuing piece and the first still starts a word, so the count is the only
                   // fault.
                   p.one.resize(kMaxPieces + 1, p.two[1]);
                   // Resizing may move the pieces, and the shape's view would still be one piece
                   // long, so it is set again.
                   p.shapes[0].pieces = p.one;
                 },
                 FaultKind::kTooManyPieces,
                 {.shape = 0},
                 "shape 1-2 has 33 pieces; a shape has at most 32"},
        RaceCase{"FirstPieceContinues",
                 kRows,
                 [](Probe& p) { p.one[0].join = Join::kContinue; },
                 FaultKind::kFirstPieceNotAWord,
                 {.shape = 0, .piece = 0},
                 "shape 1-2: its first piece must start a word"},
        RaceCase{"TableNotTheRaces",
                 kRows,
                 [](Probe& p) { p.two[1].table = &p.other.table(); },
                 FaultKind::kTableNotTheRaces,
                 {.shape = 1, .piece = 1},
                 "shape 3-4, piece 2 (syllable): its table is not one of the "
                 "race's tables"},
        RaceCase{"NoTable",
                 kRows,
                 [](Probe& p) { p.two[1].table = nullptr; },
                 FaultKind::kTableNotTheRaces,
                 {.shape = 1, .piece = 1},
                 "shape 3-4, piece 2 (syllable): its table is not one of the "
                 "race's tables"},
        RaceCase{"DiffersFromLaterPiece",
                 kRows,
                 [](Probe& p) { p.two[0].differs_from = 2; },
                 FaultKind::kDiffersFromLaterPiece,
                 {.table = 0, .shape = 1, .piece = 0},
                 "shape 3-4, piece 1 (syllable): it can only differ from "
                 "pieces before it"},
        RaceCase{"GlossedWithFixedTranslation",
                 kRows,
                 [](Probe& p) { p.race.fixed_translation = "Nothing."; },
                 FaultKind::kGlossedWithFixedTranslation,
                 {.table = 0, .shape = 0, .piece = 0},
                 "shape 1-2, piece 1 (syllable): it is glossed, but the race "
                 "has a fixed translation"},
        RaceCase{"GlossedWithoutMeaning",
                 {{1, 1, "x", "X"}, {2, 2, "y", ""}},
                 kAsIs,
                 FaultKind::kGlossedWithoutMeaning,
                 {.table = 0, .row = 1, .shape = 0, .piece = 0},
                 "shape 1-2, piece 1 (syllable): it is glossed, but \"y\" in "
                 "Probe syllables has no meaning"},
        RaceCase{"UnglossedWithoutMeaning",
                 {{1, 1, "x", "X"}, {2, 2, "y", ""}},
                 [](Probe& p) {
                   // Both shapes draw from the table whose "y" has no meaning, so a piece left
                   // glossed in either would still be a fault.
                   for (Piece& piece : p.one) piece.glossed = false;
                   for (Piece& piece : p.two) piece.glossed = false;
                 },
                 FaultKind::kNone,
                 {},
                 ""},
        RaceCase{"EndlessRedraw",
                 {{1, 2, "x", "X"}},
                 [](Probe& p) { p.two[1] = p.two[1].DiffersFrom({0}); },
                 FaultKind::kEndlessRedraw,
                 {.table = 0, .shape = 1, .piece = 1},
                 "shape 3-4, piece 2 (syllable): it must differ from earlier "
                 "pieces that can hold every text Probe syllables gives, so "
                 "it could be drawn again for ever"},
        // The later row takes roll 2 back, so the table gives one text.
        RaceCase{"EndlessRedrawOfRollsTakenBack",
                 {{1, 2, "y", "Y"}, {1, 2, "x", "X"}},
                 [](Probe& p) { p.two[1] = p.two[1].DiffersFrom({0}); },
                 FaultKind::kEndlessRedraw,
                 {.table = 0, .shape = 1, .piece = 1},
                 "shape 3-4, piece 2 (syllable): it must differ from earlier "
                 "pieces that can hold every text Probe syllables gives, so "
                 "it could be drawn again for ever"},
        RaceCase{"RedrawThatCanBeMet",
                 kRows,
                 [](Probe& p) { p.two[1] = p.two[1].DiffersFrom({0}); },
                 FaultKind::kNone,
                 {},
                 ""}),
    [](const auto& c) { return c.param.name; });

// The checks run at compile time: a built-in race that is not sound does
// not compile.
constexpr std::array<RangeRow, 2> kBackwardsRows{{
    {1, 1, "x", "X"},
    {3, 2, "y", "Y"},
}};
// Row 3-2 runs backwards on a d3. The assertion compiles only while CheckTableRows can be
// evaluated as a constant expression.
static_assert(CheckTableRows(3, kBackwardsRows).kind ==
              FaultKind::kRowBackwards);
// All three rolls of the d3 give the same text, "x".
constexpr std::array<RangeRow, 1> kOneTextRows{{{1, 3, "x", "X"}}};
constexpr auto kOneTextData = MakeTable<3, kOneTextRows>();
// At namespace scope the table has static storage, so constant pieces may hold its address.
constexpr RangeTable kOneText = kOneTextData.table();
constexpr std::array<Piece, 2> kRepeating{
    {Piece::Word(kOneText, "syllable"),
     Piece::Continue(kOneText, "syllable").DiffersFrom({0})}};
// The result is the index of the piece that cannot be satisfied. Piece 0 has nothing to differ
// from; piece 1 must differ from its "x", but rolls 1, 2 and 3 all give "x" again.
static_assert(FirstStallingPiece(kRepeating) == 1);

}  // namespace
}  // namespace quillmarch
