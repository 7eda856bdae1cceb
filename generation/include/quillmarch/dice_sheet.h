// What a game master needs to make a race's names with real dice: the
// pattern roll and the shapes it picks, the steps in the order the dice are
// rolled, and the race's tables. Every word of it is read from the race's
// description, so a race loaded at run time gets a sheet as well as a
// built-in one.
//
//   const quillmarch::DiceSheet sheet = quillmarch::MakeDiceSheet(
//       quillmarch::InfoFor(quillmarch::Race::kHalfling).description());
//   for (const std::string& step : sheet.steps) std::cout << step << "\n";
#ifndef QUILLMARCH_DICE_SHEET_H_
#define QUILLMARCH_DICE_SHEET_H_

#include <string>
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/tables.h"

namespace quillmarch {

// The pattern rolls low..high and the shape of name they give.
struct ShapeBand {
  int low = 0;
  int high = 0;
  std::string shape;     // "two words of two different syllables each"
  int words = 0;         // words of the name, an epithet not counted
  int glossed = 0;       // pieces the translation glosses
  bool epithet = false;  // an epithet follows ", "
};

// One of the race's tables as the sheet shows it.
struct SheetTable {
  const RangeTable* table = nullptr;  // the description's own
  std::string title;                  // "Halfling syllables"
  std::string holds;                  // what a row's text is: "Syllable"
};

struct DiceSheet {
  std::string title;  // the race's: "Eshk'Var"
  // The die of the pattern roll; 0 when every name has the same shape.
  int pattern_die = 0;
  // In roll order; a race without a pattern roll has one band, 0-0.
  std::vector<ShapeBand> shapes;
  // In the order the dice are rolled, each a sentence or a few.
  std::vector<std::string> steps;
  // How the translation is written, as a sentence.
  std::string translation;
  std::vector<SheetTable> tables;
};

// The sheet of `race`, which must pass CheckDescription. The sheet owns its
// words; its tables point at the description's, which must outlive it.
DiceSheet MakeDiceSheet(const RaceDescription& race);

}  // namespace quillmarch

#endif  // QUILLMARCH_DICE_SHEET_H_
