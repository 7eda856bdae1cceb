// Printable dice sheets: everything a game master needs to roll a race's
// names with real dice, as a Markdown page or as tab-separated rows for a
// spreadsheet.
#ifndef QUILLMARCH_CLI_DICE_SHEET_H_
#define QUILLMARCH_CLI_DICE_SHEET_H_

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "quillmarch/race.h"

namespace quillmarch::cli {

enum class SheetFormat {
  kMarkdown,  // one section per table, lines short enough to print
  kTsv,       // a header, then table, die, rolls, text, meaning per row
};

// Lines of Markdown sheets are at most this many characters long.
inline constexpr std::size_t kSheetWidth = 78;

// The sheets of `races`, one after another, in `format`. Each description
// must pass CheckDescription.
std::string RenderDiceSheets(std::span<const RaceDescription* const> races,
                             SheetFormat format);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_DICE_SHEET_H_
