// Dice sheets as one self-contained HTML page made to be printed: no
// network, no scripts, print styles that fit A4 and Letter, each table
// whole on a page where it fits and its header repeated where it does not,
// a new page for each race, and black on white throughout.
//
//   const std::vector<quillmarch::DiceSheet> sheets =
//       quillmarch::MakeDiceSheets(races);
//   const std::string page = quillmarch::HtmlSheets(sheets);
#ifndef QUILLMARCH_SHEET_HTML_H_
#define QUILLMARCH_SHEET_HTML_H_

#include <span>
#include <string>
#include <string_view>

#include "quillmarch/dice_sheet.h"

namespace quillmarch {

// The page of `sheets`, one race after another.
std::string HtmlSheets(std::span<const DiceSheet> sheets);

// The page of a batch's table of names (MakeNameTable): a roll, the name
// and its translation a row.
std::string HtmlNames(const SheetTable& names);

// `text` with &, <, >, " and ' as character references, for HTML text and
// attribute values alike.
std::string HtmlEscaped(std::string_view text);

}  // namespace quillmarch

#endif  // QUILLMARCH_SHEET_HTML_H_
