// Dice sheets: everything a game master needs to roll a race's names with
// real dice, in the format of the tool they roll in: a Markdown or HTML page
// to print, rows for a spreadsheet (TSV, CSV), Foundry VTT RollTables or
// Obsidian Dice Roller tables. A batch of names in a format that holds a
// table is one table of those names.
#ifndef QUILLMARCH_CLI_DICE_SHEET_H_
#define QUILLMARCH_CLI_DICE_SHEET_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/output.h"
#include "cli/sheet_writers.h"
#include "quillmarch/race.h"

namespace quillmarch::cli {

enum class SheetFormat {
  kMarkdown,  // one section per table, lines short enough to print
  kTsv,       // a header, then table, die, rolls, text, meaning per row
  kCsv,       // RFC 4180: table, die, from, to, text, meaning
  kHtml,      // one page to print
  kFoundry,   // Foundry VTT RollTable documents, one a table
  kObsidian,  // a note of Dice Roller lookup tables
};

// Lines of Markdown sheets are at most this many characters long.
inline constexpr std::size_t kSheetWidth = 78;

// The sheets of `races`, one after another, in `format`. Each description
// must pass CheckDescription.
std::string RenderDiceSheets(std::span<const RaceDescription* const> races,
                             SheetFormat format);

// The sheets as files of their own for --output: one a table, for Foundry
// VTT, which imports one document a file. Empty for the other formats,
// whose sheets are one text.
std::vector<SheetFile> RenderDiceSheetFiles(
    std::span<const RaceDescription* const> races, SheetFormat format);

// A batch's names (Format::kFoundry, kObsidian or kHtml) as the one table
// of the format (NameTable, name_table.h, writes one as the names come);
// the name of its file for --output is the table's id and the format's
// extension. The names must be `race`'s own.
SheetFile RenderNameTable(const RaceDescription& race,
                          std::span<const GeneratedName> names, Format format);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_DICE_SHEET_H_
