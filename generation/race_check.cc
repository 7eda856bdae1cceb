// What a fault of a race or a table means, in a game master's words, and
// the checks that give only those words.
#include "quillmarch/race_check.h"

#include <cstddef>
#include <span>
#include <string>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"
#include "quillmarch/wording.h"

namespace quillmarch {
namespace {

// Shapes are told apart by their pattern rolls, so a race without a pattern die gets the bare "the
// shape", and `s` is then not read. Otherwise `s` must be a valid index into the race's shapes.
std::string ShapeName(const RaceDescription& race, std::size_t s) {
  if (race.pattern_die == 0) return "the shape";
  return "shape " + RollRange(race.shapes[s].low, race.shapes[s].high);
}

// "shape 2-12, piece 2 (syllable)".
std::string PieceName(const RaceDescription& race, std::size_t s,
                      std::size_t i) {
  const Piece& piece = race.shapes[s].pieces[i];
  // Positions count from 0 in the data and from 1 in the message, so index 1 reads "piece 2". A
  // piece with an empty label gets no brackets.
  return ShapeName(race, s) + ", piece " + std::to_string(i + 1) +
         (piece.label.empty() ? "" : " (" + std::string(piece.label) + ")");
}

std::string TableTitle(const RaceDescription& race, std::size_t t) {
  return std::string(race.tables[t].title);
}

}  // namespace

// Words the faults that rows and a die can have by themselves. `rows` must be the rows the fault
// was found in, because the fault carries only a row's index and the text is looked up here.
std::string Describe(const RaceFault& fault, int die,
                     std::span<const RangeRow> rows) {
  // Kept as a lambda so that rows[fault.row] is read only in the cases that name a row; with
  // kNoRows there is no element to read.
  const auto row = [&] {
    return "row " + std::to_string(fault.row + 1) + " (\"" +
           std::string(rows[fault.row].text) + "\")";
  };
  const std::string max = std::to_string(RangeTable::kMaxDie);
  switch (fault.kind) {
    // For this kind `low` holds the die's number of sides, not a roll: a low of 0 reads "the die
    // d0".
    case FaultKind::kDieOutOfRange:
      return "the die d" + std::to_string(fault.low) +
             " is not one of d1 to d" + max;
    case FaultKind::kNoRows:
      return "the table has no rows";
    case FaultKind::kRowBackwards:
      return row() + ": its rolls " + RollRange(fault.low, fault.high) +
             " run backwards";
    case FaultKind::kRowOffTheDie:
      return row() + ": its rolls " + RollRange(fault.low, fault.high) +
             " are not all on a d" + std::to_string(die) +
             ", which rolls 1 to " + std::to_string(die);
    // Gives the row number alone, since row() would add a pair of quotes with nothing between
    // them.
    case FaultKind::kEmptyText:
      return "row " + std::to_string(fault.row + 1) + " has an empty text";
    // `low` and `high` bound the gap, both included; a gap of a single roll takes the singular
    // wording.
    case FaultKind::kRollsGiveNoRow: {
      const bool one = fault.low == fault.high;
      return (one ? "the roll " : "the rolls ") +
             RollRange(fault.low, fault.high) + " of the d" +
             std::to_string(die) + (one ? " gives no row" : " give no row");
    }
    // Kinds that concern a whole race, and kNone, have no wording here and give an empty string.
    default:
      return {};
  }
}

// Words any fault of a race. The race must be the one that was checked: shape, piece, table and
// row are indexes into it, and each case reads just those that its kind of fault fills in.
std::string Describe(const RaceFault& fault, const RaceDescription& race) {
  const std::size_t s = fault.shape;
  const std::string die = std::to_string(race.pattern_die);
  switch (fault.kind) {
    case FaultKind::kNone:
      return {};
    case FaultKind::kDieOutOfRange:
    case FaultKind::kNoRows:
    case FaultKind::kRowBackwards:
    case FaultKind::kRowOffTheDie:
    case FaultKind::kEmptyText:
    case FaultKind::kRollsGiveNoRow: {
      // Table faults are left to the overload above, with the table's title put in front, as in
      // "Dragon syllables: the table has no rows". The die and the rows come from the same table,
      // so the row index fits them.
      const RangeTable& table = *race.tables[fault.table].table;
      return TableTitle(race, fault.table) + ": " +
             Describe(fault, table.die(), table.rows());
    }
    case FaultKind::kNoId:
      return "the race has no id";
    case FaultKind::kNoTitle:
      return "the race has no title";
    case FaultKind::kNoShape:
      return "the race has no shape";
    case FaultKind::kShapesWithoutPatternDie:
      return "a race without a pattern die has one shape";
    case FaultKind::kPatternDieOutOfRange:
      return "the pattern die d" + die + " is not one of d1 to d" +
             std::to_string(RangeTable::kMaxDie);
    // `start` is the roll at which the band should have begun, so the roll before it is the last
    // one covered. With start 13 and a band of 14 to 18, the message says that the band does not
    // follow 12; with start 1 there is no earlier band, hence "the start".
    case FaultKind::kBandBackwards:
    case FaultKind::kBandOutOfOrder:
      return "the shapes' pattern rolls must run from 1 up, each band "
             "after the one before: " +
             RollRange(fault.low, fault.high) + " does not follow " +
             (fault.start == 1 ? std::string("the start")
                               : std::to_string(fault.start - 1));
    // `high` is the last roll the bands reach, whether too far or not far enough: bands ending at
    // 18 under a d20 read "end at 18, not at the d20's 20".
    case FaultKind::kBandPastTheDie:
    case FaultKind::kBandsEndEarly:
      return "the shapes' pattern rolls end at " + std::to_string(fault.high) +
             ", not at the d" + die + "'s " + die;
    case FaultKind::kNoPieces:
      return ShapeName(race, s) + " has no pieces";
    case FaultKind::kTooManyPieces:
      return ShapeName(race, s) + " has " +
             std::to_string(race.shapes[s].pieces.size()) +
             " pieces; a shape has at most " + std::to_string(kMaxPieces);
    case FaultKind::kFirstPieceNotAWord:
      return ShapeName(race, s) + ": its first piece must start a word";
    case FaultKind::kTableNotTheRaces:
      return PieceName(race, s, fault.piece) +
             ": its table is not one of the race's tables";
    case FaultKind::kDiffersFromLaterPiece:
      return PieceName(race, s, fault.piece) +
             ": it can only differ from pieces before it";
    case FaultKind::kGlossedWithFixedTranslation:
      return PieceName(race, s, fault.piece) +
             ": it is glossed, but the race has a fixed translation";
    // Here `table` and `row` point at the row that lacks a meaning, so the message can quote its
    // text beside the piece that would gloss it.
    case FaultKind::kGlossedWithoutMeaning:
      return PieceName(race, s, fault.piece) + ": it is glossed, but \"" +
             std::string(
                 race.tables[fault.table].table->rows()[fault.row].text) +
             "\" in " + TableTitle(race, fault.table) + " has no meaning";
    // A table of two texts shows the case: if a piece must differ from two earlier pieces and
    // those hold both texts, no draw can be accepted.
    case FaultKind::kEndlessRedraw:
      return PieceName(race, s, fault.piece) +
             ": it must differ from earlier pieces that can hold every text " +
             TableTitle(race, fault.table) +
             " gives, so it could be drawn again for ever";
  }
  // Reached only by a value that is none of the cases. The switch has no default, which lets a
  // compiler warn when a new FaultKind is left without words.
  return {};
}

// An empty string means that no fault was found, because kNone is worded as nothing. Otherwise the
// string describes the one fault that CheckRace returned.
std::string CheckDescription(const RaceDescription& race) {
  return Describe(CheckRace(race), race);
}

// The rows are passed twice, once to be checked and once so that the message can quote the row at
// fault. As in CheckDescription, an empty string means no fault.
std::string CheckRows(int die, std::span<const RangeRow> rows) {
  return Describe(CheckTableRows(die, rows), die, rows);
}

}  // namespace quillmarch
