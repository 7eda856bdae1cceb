/*
 * Turns race descriptions into dice sheets in the format asked for, and a batch of names into a
 * single table. MakeDiceSheets first builds the sheets; the Markdown and TSV text is then written
 * here, while the other formats go to their own writers. Markdown passes through two helpers, one
 * wrapping prose at kSheetWidth and one holding a table's rows back until its column widths are
 * known. Both measure text in characters, so accented letters don't upset the layout.
 */
#include "cli/dice_sheet.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "cli/name_table.h"
#include "cli/usage_error.h"
#include "quillmarch/dice_sheet.h"
#include "quillmarch/race.h"
#include "quillmarch/sheet_html.h"
#include "quillmarch/tables.h"

namespace quillmarch::cli {
namespace {

// Characters, not bytes: the tables hold accented letters.
std::size_t Width(std::string_view text) {
  // Counts the bytes that don't have the form 10xxxxxx, which in UTF-8 only continue a character:
  // "é" is the two bytes C3 A9 and counts as 1.
  return static_cast<std::size_t>(std::count_if(
      text.begin(), text.end(),
      [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Die(int die) { return "d" + std::to_string(die); }

// Appends `text` wrapped at kSheetWidth, its first line after `first` and
// the others after blanks as wide as `first`.
void AppendWrapped(std::string& out, std::string_view first,
                   std::string_view text) {
  // A first of "10. " gives four blanks, so the later lines of a step start under its text and not
  // under its number.
  const std::string indent(Width(first), ' ');
  std::string line(first);
  std::size_t width = Width(line);
  bool line_empty = true;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    text = blank == std::string_view::npos ? std::string_view()
                                           : text.substr(blank + 1);
    // The 1 is the blank before the word: at width 70 a word of 7 still fits, as 78, and one of 8
    // starts a new line. A word too long for any line is not split but overruns; testing
    // line_empty keeps a line of bare indent from being written before it.
    if (!line_empty && width + 1 + Width(word) > kSheetWidth) {
      out += line;
      out += '\n';
      line = indent;
      width = Width(line);
      line_empty = true;
    }
    if (!line_empty) {
      line += ' ';
      ++width;
    }
    line += word;
    width += Width(word);
    line_empty = false;
  }
  // The last line is still pending here. With an empty text this writes first alone.
  out += line;
  out += '\n';
}

// A Markdown table whose columns are padded to their widest cell, so that
// it reads as a table in print too.
class MarkdownTable {
 public:
  // The headings become row 0, which AppendTo sets apart from the rest and takes the number of
  // columns from.
  explicit MarkdownTable(std::vector<std::string> headings)
      : rows_{std::move(headings)} {}

  // Cells are escaped before they are stored, so the widths count the added backslashes too. A row
  // must not have more cells than there are headings, since AppendTo indexes the widths by cell.
  void AddRow(std::vector<std::string> cells) {
    for (std::string& cell : cells) cell = Escaped(cell);
    rows_.push_back(std::move(cells));
  }

  void AppendTo(std::string& out) const {
    std::vector<std::size_t> widths(rows_[0].size(), 3);
    for (const std::vector<std::string>& row : rows_) {
      for (std::size_t i = 0; i < row.size(); ++i) {
        widths[i] = std::max(widths[i], Width(row[i]));
      }
    }
    AppendRow(out, rows_[0], widths);
    for (std::size_t i = 0; i < widths.size(); ++i) {
      out += i == 0 ? "|" : "";
      // The 2 covers the blanks on either side of a cell, which keeps the bars of this line under
      // those of the rows.
      out += std::string(widths[i] + 2, '-');
      out += '|';
    }
    out += '\n';
    for (std::size_t r = 1; r < rows_.size(); ++r) {
      AppendRow(out, rows_[r], widths);
    }
  }

 private:
  static std::string Escaped(std::string_view text) {
    std::string escaped;
    for (const char c : text) {
      // A bare bar would end the cell early, and a bare backslash could escape what follows it.
      if (c == '|' || c == '\\') escaped += '\\';
      escaped += c;
    }
    return escaped;
  }

  static void AppendRow(std::string& out, const std::vector<std::string>& row,
                        const std::vector<std::size_t>& widths) {
    out += '|';
    for (std::size_t i = 0; i < row.size(); ++i) {
      out += ' ';
      out += row[i];
      // The subtraction can't wrap, as the width is the column's widest cell. In a column 5 wide,
      // a cell of 3 gets 3 blanks: 2 of padding and 1 before the bar.
      out += std::string(widths[i] - Width(row[i]) + 1, ' ');
      out += '|';
    }
    out += '\n';
  }

  std::vector<std::vector<std::string>> rows_;
};

void AppendMarkdown(std::string& out, const DiceSheet& sheet) {
  out += "# ";
  out += sheet.title;
  out += " names\n\n";

  if (sheet.pattern_die > 0) {
    out +=
        "Roll a " + Die(sheet.pattern_die) + " for the shape of the name:\n\n";
    MarkdownTable shapes({Die(sheet.pattern_die), "Shape"});
    for (const ShapeBand& band : sheet.shapes) {
      shapes.AddRow({RollText({band.low, band.high}), band.shape});
    }
    shapes.AppendTo(out);
  } else {
    // Without a pattern die there is nothing to roll for the shape, so the sheet must hold at
    // least one shape for this sentence to name.
    AppendWrapped(
        out, "",
        "Every name has the same shape: " + sheet.shapes[0].shape + ".");
  }

  out += "\nThen roll, in this order:\n\n";
  for (std::size_t i = 0; i < sheet.steps.size(); ++i) {
    AppendWrapped(out, std::to_string(i + 1) + ". ", sheet.steps[i]);
  }
  out += '\n';
  AppendWrapped(out, "", sheet.translation);

  for (const SheetTable& table : sheet.tables) {
    // Decided once for the table, so that the headings and every row agree on whether there is a
    // third column.
    const bool meanings = table.HasMeanings();
    out += "\n## ";
    out += table.title;
    out += " (" + Die(table.die) + ")\n\n";
    std::vector<std::string> headings{Die(table.die), table.holds};
    if (meanings) headings.emplace_back("Meaning");
    MarkdownTable rows(std::move(headings));
    for (const SheetRow& row : table.rows) {
      std::vector<std::string> cells{
          row.rolls.empty() ? "none" : RollsText(row.rolls), row.text};
      if (meanings) cells.push_back(row.meaning);
      rows.AddRow(std::move(cells));
    }
    rows.AppendTo(out);
  }
}

void AppendTsvRow(std::string& out, std::string_view table,
                  std::string_view die, std::string_view rolls,
                  std::string_view text, std::string_view meaning) {
  // The meaning is left out of the loop because it ends the line and takes no tab after it.
  for (const std::string_view field : {table, die, rolls, text}) {
    out += field;
    out += '\t';
  }
  out += meaning;
  out += '\n';
}

// The pattern roll first, as the rows of a table "<Race> shape", then the
// race's tables.
void AppendTsv(std::string& out, const DiceSheet& sheet) {
  for (const SheetTable* table : RolledTables(sheet)) {
    for (const SheetRow& row : table->rows) {
      AppendTsvRow(out, table->title, Die(table->die), RollsText(row.rolls),
                   row.text, row.meaning);
    }
  }
}

}  // namespace

std::string RenderDiceSheets(std::span<const RaceDescription* const> races,
                             SheetFormat format) {
  const std::vector<DiceSheet> sheets = MakeDiceSheets(races);
  std::string out;
  switch (format) {
    case SheetFormat::kMarkdown:
      for (std::size_t i = 0; i < sheets.size(); ++i) {
        if (i > 0) out += '\n';
        AppendMarkdown(out, sheets[i]);
      }
      return out;
    case SheetFormat::kTsv:
      // The header is written once, before all the races, so the sheets together read as one
      // table.
      AppendTsvRow(out, "table", "die", "rolls", "text", "meaning");
      for (const DiceSheet& sheet : sheets) AppendTsv(out, sheet);
      return out;
    case SheetFormat::kCsv:
      return CsvSheets(sheets);
    case SheetFormat::kHtml:
      return HtmlSheets(sheets);
    case SheetFormat::kFoundry:
      return FoundrySheets(sheets);
    case SheetFormat::kObsidian:
      return ObsidianSheets(sheets);
  }
  return out;
}

std::vector<SheetFile> RenderDiceSheetFiles(
    std::span<const RaceDescription* const> races, SheetFormat format) {
  // An empty list tells the caller that the format has no files of its own.
  if (format != SheetFormat::kFoundry) return {};
  return FoundrySheetFiles(MakeDiceSheets(races));
}

SheetFile RenderNameTable(const RaceDescription& race,
                          std::span<const GeneratedName> names, Format format) {
  // Neither a row count nor an output buffer is passed: the names are added one by one and the
  // finished table is taken from Document().
  const std::unique_ptr<NameTable> table =
      MakeNameTable(race, format, std::nullopt, nullptr);
  for (const GeneratedName& name : names) {
    table->Add(name.name, name.translation);
  }
  return table->Document();
}

}  // namespace quillmarch::cli
