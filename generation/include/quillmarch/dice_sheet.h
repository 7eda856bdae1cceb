// What a game master needs to make a race's names with real dice: the
// pattern roll and the shapes it picks, the steps in the order the dice are
// rolled, and the race's tables with the rolls that give each row. Every
// word of it is read from the race's description, so a race loaded at run
// time gets a sheet as well as a built-in one. It is the one model that
// every sheet format writes out (Markdown, TSV, HTML, CSV, Foundry VTT,
// Obsidian), and a batch of names becomes a table of the same kind.
//
//   const quillmarch::DiceSheet sheet = quillmarch::MakeDiceSheet(
//       quillmarch::InfoFor(quillmarch::Race::kHalfling).description());
//   for (const std::string& step : sheet.steps) std::cout << step << "\n";
//   for (const quillmarch::SheetTable* table : RolledTables(sheet))
//     for (const quillmarch::SheetRow& row : table->rows) ...
#ifndef QUILLMARCH_DICE_SHEET_H_
#define QUILLMARCH_DICE_SHEET_H_

#include <span>
#include <string>
#include <string_view>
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

// Rolls low..high of a table's die, both included.
struct RollSpan {
  int low = 0;
  int high = 0;

  friend bool operator==(const RollSpan&, const RollSpan&) = default;
};

// A row of a table as the dice reach it: the rolls that give it, which are
// fewer than its own range where later rows take some back.
struct SheetRow {
  std::string text;
  std::string meaning;
  // In ascending order, none touching the next; empty when later rows take
  // every roll of the row, so that no roll gives it.
  std::vector<RollSpan> rolls;
};

// One table a player rolls on: one of the race's, the pattern roll's, or a
// batch of whole names.
struct SheetTable {
  // The description's own table; nullptr for the pattern roll and names.
  const RangeTable* table = nullptr;
  std::string title;  // "Halfling syllables"
  std::string holds;  // what a row's text is: "Syllable"
  // "halfling-syllables": lower-case ASCII letters, digits and hyphens,
  // led by the race's title, for file names and links. Different for
  // every table of one sheet.
  std::string id;
  int die = 0;
  // In the order of the description's rows; together their rolls hold
  // every roll of the die once.
  std::vector<SheetRow> rows;

  // Whether any row has a meaning.
  bool HasMeanings() const;
};

struct DiceSheet {
  std::string title;  // the race's: "Eshk'Var"
  std::string race_id;
  // The die of the pattern roll; 0 when every name has the same shape.
  int pattern_die = 0;
  // In roll order; a race without a pattern roll has one band, 0-0.
  std::vector<ShapeBand> shapes;
  // In the order the dice are rolled, each a sentence or a few.
  std::vector<std::string> steps;
  // How the translation is written, as a sentence.
  std::string translation;
  // The pattern roll as a table "Halfling shape" whose texts are the
  // shapes; its die is 0 when the race has none.
  SheetTable pattern;
  std::vector<SheetTable> tables;
};

// The tables a player rolls on, in the order of rolling: the pattern
// roll's first, when the race has one, then the race's.
std::vector<const SheetTable*> RolledTables(const DiceSheet& sheet);
std::vector<SheetTable*> RolledTables(DiceSheet& sheet);

// The sheet of `race`, which must pass CheckDescription. The sheet owns its
// words; its tables point at the description's, which must outlive it.
DiceSheet MakeDiceSheet(const RaceDescription& race);

// The sheets of `races`, in their order, with table ids that differ
// across all of them, so that one page or one folder can hold them all.
std::vector<DiceSheet> MakeDiceSheets(
    std::span<const RaceDescription* const> races);

// A batch of whole names as one table "Dragon names" of race `race`: roll
// i of the die names.size() gives the i-th name, its translation as its
// meaning.
SheetTable MakeNameTable(const RaceDescription& race,
                         std::span<const GeneratedName> names);

// `text` as the id of a table: ASCII letters in lower case, accented
// Latin letters as their plain letter, digits, and one hyphen for any run
// of other characters; "table" when nothing is left.
std::string TableId(std::string_view text);

// "12" or "12-15".
std::string RollText(const RollSpan& span);
// "1-2, 5-6, 8", as the rolls of a row are listed; empty for none.
std::string RollsText(std::span<const RollSpan> spans);

}  // namespace quillmarch

#endif  // QUILLMARCH_DICE_SHEET_H_
