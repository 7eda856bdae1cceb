// What a game master needs to make a race's names with real dice: the
// pattern roll and the shapes it picks, the steps in the order the dice are
// rolled, and the race's tables. The tables are the ones the generators
// read (tables.h); only the words that describe shapes and steps live here.
#ifndef QUILLMARCH_DICE_SHEET_H_
#define QUILLMARCH_DICE_SHEET_H_

#include <span>
#include <string>
#include <string_view>

#include "quillmarch/races.h"
#include "quillmarch/tables.h"

namespace quillmarch {

// The pattern rolls low..high and the shape of name they give.
struct ShapeBand {
  int low;
  int high;
  std::string_view shape;  // "two words of two syllables each"
  int words;               // words of the name, an epithet not counted
  int pieces;              // pieces the translation glosses
  bool epithet;            // the name ends in ", " and an epithet
};

// One of the race's tables as the sheet shows it.
struct SheetTable {
  const RangeTable* table;
  std::string_view title;  // "Halfling syllables"
  std::string_view holds;  // what a row's text is: "Syllable"
};

struct DiceSheet {
  Race race;
  // The die of the pattern roll; 0 when every name has the same shape.
  int pattern_die;
  // In roll order; a race without a pattern roll has one band, 0-0.
  std::span<const ShapeBand> shapes;
  // In the order the dice are rolled.
  std::span<const std::string_view> steps;
  // How the translation is written; with fixed_translation, the one
  // translation every name has.
  std::string_view translation;
  bool fixed_translation;
  std::span<const SheetTable> tables;
};

const DiceSheet& DiceSheetFor(Race race);

}  // namespace quillmarch

#endif  // QUILLMARCH_DICE_SHEET_H_
