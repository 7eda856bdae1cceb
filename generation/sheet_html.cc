// The printable HTML sheet. Everything it needs is in the page: the styles
// inline, the system's own fonts, no script and no address to fetch, so
// that it prints the same offline and from a browser built with
// emscripten.
#include "quillmarch/sheet_html.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "quillmarch/dice_sheet.h"

namespace quillmarch {
namespace {

// The page's paper is the printer's: no size is set, and the margins and
// the one column leave room on A4 (210 x 297 mm) and on Letter (216 x 279
// mm) alike. Only black, white and light greys, which print as they are on
// a black-and-white printer; the rules between cells carry the table.
constexpr std::string_view kStyle = R"(
@page { margin: 15mm 14mm; }
html { color: #000; background: #fff; }
body {
  margin: 0 auto; padding: 1.5em; max-width: 46em;
  font: 10pt/1.25 "Liberation Serif", "DejaVu Serif", "Times New Roman", serif;
}
@media print { body { padding: 0; max-width: none; } }
h1 {
  font-size: 18pt; margin: 0 0 0.5em; padding-bottom: 2pt;
  border-bottom: 1.5pt solid #000;
}
h2 { font-size: 12.5pt; margin: 1.1em 0 0.35em; break-after: avoid; }
p, ol { margin: 0.4em 0; }
ol { padding-left: 1.6em; }
li { margin: 0.2em 0; break-inside: avoid; }
table { border-collapse: collapse; width: 100%; }
th, td {
  border: 0.75pt solid #000; padding: 1pt 4pt;
  text-align: left; vertical-align: top;
}
thead { display: table-header-group; }
thead th { background: #e0e0e0; border-bottom: 1.5pt solid #000; }
tbody tr:nth-child(even) td { background: #f2f2f2; }
tr { break-inside: avoid; }
td.roll { white-space: nowrap; width: 1%; font-variant-numeric: tabular-nums; }
td.none { font-style: italic; }
* { print-color-adjust: exact; -webkit-print-color-adjust: exact; }
.sheet-table.whole { break-inside: avoid; }
.race + .race { break-before: page; }
)";

void AppendHead(std::string& out, std::string_view title) {
  out +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, "
      "initial-scale=1\">\n<title>";
  out += HtmlEscaped(title);
  out += "</title>\n<style>";
  out += kStyle;
  out += "</style>\n</head>\n<body>\n";
}

constexpr std::string_view kEnd = "</body>\n</html>\n";

// Appends to a string, for PutHtmlEscaped and PutHtmlRow.
struct AppendTo {
  std::string& out;
  void operator()(std::string_view text) const { out += text; }
};

// Appends `text` escaped, as a cell of PutHtmlRow.
struct AppendEscaped {
  std::string& out;
  std::string_view text;
  void operator()() const { PutHtmlEscaped(text, AppendTo{out}); }
};

// The rows of a table that fit a page with its heading, on Letter, the
// shorter paper, at the page's sizes: 249 mm between the margins, 13 mm for
// the heading and the header row, 5.6 mm a row of one line.
constexpr std::size_t kRowsOnAPage = 40;

// A table with its heading, kept together on a page where they fit. One
// that does not fit starts where it is and goes on over the pages, its
// header repeated on each: moving it to a page of its own would only leave
// a page half empty. Up to its first row: a table of `rows` rows.
void AppendTableHead(std::string& out, std::string_view id, std::uint64_t die,
                     std::string_view holds, std::uint64_t rows,
                     std::string_view heading,
                     std::string_view meaning_heading) {
  out += rows <= kRowsOnAPage ? "<section class=\"sheet-table whole\""
                              : "<section class=\"sheet-table\"";
  out += " id=\"";
  out += id;
  out += "\">\n";
  if (!heading.empty()) {
    out += "<h2>" + HtmlEscaped(heading) + "</h2>\n";
  }
  out += "<table>\n<thead><tr><th scope=\"col\">d" + std::to_string(die) +
         "</th><th scope=\"col\">" + HtmlEscaped(holds) + "</th>";
  if (!meaning_heading.empty()) {
    out += "<th scope=\"col\">" + HtmlEscaped(meaning_heading) + "</th>";
  }
  out += "</tr></thead>\n<tbody>\n";
}

constexpr std::string_view kTableTail = "</tbody>\n</table>\n</section>\n";
// A name page ends its table, its race's section and the page.
static_assert(kHtmlNamesTail.starts_with(kTableTail) &&
              kHtmlNamesTail.ends_with(kEnd) &&
              kHtmlNamesTail.size() ==
                  kTableTail.size() + std::string_view("</section>\n").size() +
                      kEnd.size());

void AppendTable(std::string& out, const SheetTable& table,
                 std::string_view heading, std::string_view meaning_heading) {
  const bool meanings = !meaning_heading.empty();
  AppendTableHead(out, table.id, static_cast<std::uint64_t>(table.die),
                  table.holds, table.rows.size(), heading, meaning_heading);
  for (const SheetRow& row : table.rows) {
    const std::string rolls = row.rolls.empty() ? "none" : RollsText(row.rolls);
    const std::string_view roll_class =
        row.rolls.empty() ? "roll none" : "roll";
    const AppendEscaped text{out, row.text};
    if (meanings) {
      PutHtmlRow(roll_class, rolls, AppendTo{out}, text,
                 AppendEscaped{out, row.meaning});
    } else {
      PutHtmlRow(roll_class, rolls, AppendTo{out}, text);
    }
  }
  out += kTableTail;
}

void AppendSheet(std::string& out, const DiceSheet& sheet) {
  out += "<section class=\"race\" id=\"" + HtmlEscaped(sheet.race_id) +
         "\">\n<h1>" + HtmlEscaped(sheet.title) + " names</h1>\n";
  if (sheet.pattern_die > 0) {
    out += "<p>Roll a d" + std::to_string(sheet.pattern_die) +
           " for the shape of the name:</p>\n";
    AppendTable(out, sheet.pattern, "", "");
  } else {
    out += "<p>Every name has the same shape: " +
           HtmlEscaped(sheet.shapes[0].shape) + ".</p>\n";
  }
  out += "<p>Then roll, in this order:</p>\n<ol>\n";
  for (const std::string& step : sheet.steps) {
    out += "<li>" + HtmlEscaped(step) + "</li>\n";
  }
  out += "</ol>\n<p>" + HtmlEscaped(sheet.translation) + "</p>\n";
  for (const SheetTable& table : sheet.tables) {
    AppendTable(out, table,
                table.title + " (d" + std::to_string(table.die) + ")",
                table.HasMeanings() ? "Meaning" : "");
  }
  out += "</section>\n";
}

}  // namespace

std::string HtmlSheets(std::span<const DiceSheet> sheets) {
  std::string out;
  AppendHead(out, sheets.size() == 1 ? sheets[0].title + " names: dice sheet"
                                     : std::string("Dice sheets"));
  for (const DiceSheet& sheet : sheets) AppendSheet(out, sheet);
  out += kEnd;
  return out;
}

std::string HtmlNamesHead(std::string_view title, std::string_view id,
                          std::uint64_t rows) {
  std::string out;
  AppendHead(out, title);
  out += "<section class=\"race\">\n<h1>" + HtmlEscaped(title) +
         "</h1>\n<p>Roll a d" + std::to_string(rows) +
         " for a name and its translation:</p>\n";
  AppendTableHead(out, id, rows, "Name", rows, "", "Translation");
  return out;
}

std::string HtmlNames(const SheetTable& names) {
  std::string out = HtmlNamesHead(names.title, names.id, names.rows.size());
  for (const SheetRow& row : names.rows) {
    PutHtmlNameRow(RollsText(row.rolls), AppendTo{out},
                   AppendEscaped{out, row.text},
                   AppendEscaped{out, row.meaning});
  }
  out += kHtmlNamesTail;
  return out;
}

std::string HtmlEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  PutHtmlEscaped(text, AppendTo{escaped});
  return escaped;
}

}  // namespace quillmarch
