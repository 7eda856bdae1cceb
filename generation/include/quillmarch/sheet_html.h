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

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "quillmarch/dice_sheet.h"
#include "quillmarch/plain_text.h"

namespace quillmarch {

// The page of `sheets`, one race after another.
std::string HtmlSheets(std::span<const DiceSheet> sheets);

// The page of a batch's table of names (MakeNameTable): a roll, the name
// and its translation a row.
std::string HtmlNames(const SheetTable& names);

// The same page in parts, for a batch whose names are written as they
// come rather than kept: the page before the rows of a table of `rows`
// names (its title and id as MakeNameTable gives them), the row that roll
// `roll` gives, handed to `put`, its name and translation written by
// `name()` and `translation()` as PutHtmlEscaped writes them, and the page
// after the rows.
std::string HtmlNamesHead(std::string_view title, std::string_view id,
                          std::uint64_t rows);
template <typename Put, typename Name, typename Translation>
void PutHtmlNameRow(std::string_view roll, Put put, Name name,
                    Translation translation);
inline constexpr std::string_view kHtmlNamesTail =
    "</tbody>\n</table>\n</section>\n</section>\n</body>\n</html>\n";

// `text` with &, <, >, " and ' as character references, for HTML text and
// attribute values alike.
std::string HtmlEscaped(std::string_view text);

// The same, handed to `put` a run of text at a time, for a writer that
// keeps no string of its own.
// The bytes HtmlEscaped writes as references (plain_text.h).
struct HtmlEscapes {
  static constexpr std::string_view kBytes = "&<>\"'";
  static constexpr bool kControls = false;
  static constexpr char kDoubled = 0;
};

template <typename Put>
void PutHtmlEscaped(std::string_view text, Put put) {
  PutEscaped<HtmlEscapes>(text, put, [](char c, Put& to) {
    switch (c) {
      case '&':
        to("&amp;");
        break;
      case '<':
        to("&lt;");
        break;
      case '>':
        to("&gt;");
        break;
      case '"':
        to("&quot;");
        break;
      default:
        to("&#39;");
    }
    return true;
  });
}

// A row of a sheet's table: its rolls ("12-15", digits and signs that
// need no escape) in a cell of class `roll_class`, then the cells that
// `cells` write, each after `put` has opened it.
template <typename Put, typename... Cells>
void PutHtmlRow(std::string_view roll_class, std::string_view rolls, Put put,
                Cells... cells) {
  put("<tr><td class=\"");
  put(roll_class);
  put("\">");
  put(rolls);
  ((put("</td><td>"), cells()), ...);
  put("</td></tr>\n");
}

template <typename Put, typename Name, typename Translation>
void PutHtmlNameRow(std::string_view roll, Put put, Name name,
                    Translation translation) {
  PutHtmlRow("roll", roll, put, name, translation);
}

}  // namespace quillmarch

#endif  // QUILLMARCH_SHEET_HTML_H_
