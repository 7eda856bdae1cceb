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

#include <cstddef>
#include <cstdint>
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

// The same page in parts, for a batch whose names are written as they
// come rather than kept: the page before the rows of a table of `rows`
// names (its title and id as MakeNameTable gives them), the row that roll
// `roll` gives, and the page after the rows.
std::string HtmlNamesHead(std::string_view title, std::string_view id,
                          std::uint64_t rows);
template <typename Put>
void PutHtmlNameRow(std::string_view roll, std::string_view name,
                    std::string_view translation, Put put);
inline constexpr std::string_view kHtmlNamesTail =
    "</tbody>\n</table>\n</section>\n</section>\n</body>\n</html>\n";

// `text` with &, <, >, " and ' as character references, for HTML text and
// attribute values alike.
std::string HtmlEscaped(std::string_view text);

// The same, handed to `put` a run of text at a time, for a writer that
// keeps no string of its own.
template <typename Put>
void PutHtmlEscaped(std::string_view text, Put put) {
  std::size_t run = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::string_view reference;
    switch (text[i]) {
      case '&':
        reference = "&amp;";
        break;
      case '<':
        reference = "&lt;";
        break;
      case '>':
        reference = "&gt;";
        break;
      case '"':
        reference = "&quot;";
        break;
      case '\'':
        reference = "&#39;";
        break;
      default:
        continue;
    }
    put(text.substr(run, i - run));
    put(reference);
    run = i + 1;
  }
  put(text.substr(run));
}

// A row of a sheet's table: its rolls ("12-15", digits and signs that
// need no escape) in a cell of class `roll_class`, its text, and its
// meaning when `with_meaning`.
template <typename Put>
void PutHtmlRow(std::string_view roll_class, std::string_view rolls,
                std::string_view text, bool with_meaning,
                std::string_view meaning, Put put) {
  put("<tr><td class=\"");
  put(roll_class);
  put("\">");
  put(rolls);
  put("</td><td>");
  PutHtmlEscaped(text, put);
  if (with_meaning) {
    put("</td><td>");
    PutHtmlEscaped(meaning, put);
  }
  put("</td></tr>\n");
}

template <typename Put>
void PutHtmlNameRow(std::string_view roll, std::string_view name,
                    std::string_view translation, Put put) {
  PutHtmlRow("roll", roll, name, true, translation, put);
}

}  // namespace quillmarch

#endif  // QUILLMARCH_SHEET_HTML_H_
