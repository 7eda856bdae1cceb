// Notes for Obsidian's Dice Roller plugin: each table a lookup table, whose
// first header "dice: 1d100" is the roll and whose first cells are the
// rolls ("12-15") that give the row, with a block id after it by which
// `dice: [[Note^dragon-syllables]]` rolls on it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/name_table.h"
#include "cli/sheet_writers.h"
#include "quillmarch/dice_sheet.h"
#include "quillmarch/plain_text.h"

namespace quillmarch::cli {
namespace {

// The signs a cell writes after a backslash wherever they stand, and the
// "=" it writes so when another stands next to it (plain_text.h).
struct CellEscapes {
  static constexpr std::string_view kBytes = "\\|*_`[]<>#~^$";
  static constexpr bool kControls = false;
  static constexpr char kDoubled = '=';
};

// `text` as the content of a table cell that Obsidian shows as written,
// handed to `put` a run at a time: the pipe that would end the cell and
// the signs of Markdown's emphasis, links, tags, math and block ids after
// a backslash, and so is an "=" next to another, which would begin a
// highlight.
template <typename Put>
void PutCell(std::string_view text, Put put) {
  // The sign itself follows its backslash.
  PutEscaped<CellEscapes>(text, put, [](char, Put& to) {
    to("\\");
    return false;
  });
}

std::string Cell(std::string_view text) {
  std::string cell;
  PutCell(text, [&cell](std::string_view run) { cell += run; });
  return cell;
}

using CellOf = std::function<std::string(const SheetRow&)>;

// The table's rows in roll order, a row of the note a span of rolls: the
// plugin looks a roll up by its first cell, so a row whose rolls later rows
// cut in two is two rows, and one no roll reaches is none.
void AppendLookupTable(std::string& out, const SheetTable& table,
                       std::string_view heading, const CellOf& cell_of) {
  std::vector<std::pair<RollSpan, const SheetRow*>> spans;
  for (const SheetRow& row : table.rows) {
    for (const RollSpan& span : row.rolls) spans.emplace_back(span, &row);
  }
  std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) {
    return a.first.low < b.first.low;
  });
  out += "| dice: 1d" + std::to_string(table.die) + " | " + Cell(heading) +
         " |\n| --- | --- |\n";
  for (const auto& [span, row] : spans) {
    out += "| " + RollText(span) + " | " + cell_of(*row) + " |\n";
  }
  out += "\n^" + table.id + "\n";
}

std::string TextAndMeaning(const SheetRow& row) {
  return row.meaning.empty() ? Cell(row.text)
                             : Cell(row.text) + " = " + Cell(row.meaning);
}

void AppendSheet(std::string& out, const DiceSheet& sheet) {
  out += "# " + Cell(sheet.title) + " names\n\n";
  out +=
      "Each table below rolls with the Dice Roller plugin: `dice: "
      "[[NOTE^ID]]`, NOTE this note's name and ID the id under the "
      "table. The plugin rolls one table at a time: it does not join "
      "the pieces into a name, give them their capitals or roll again "
      "when a piece repeats, as the steps say. For whole names, each "
      "with its translation, make a table of them: `quillmarch-names " +
      sheet.race_id + " --count 100 --unique --format obsidian`.\n";
  if (sheet.pattern_die > 0) {
    out += "\nRoll `dice: [[NOTE^" + sheet.pattern.id +
           "]]` for the shape of the name:\n\n";
    AppendLookupTable(out, sheet.pattern, "Shape",
                      [](const SheetRow& row) { return Cell(row.text); });
  } else {
    out += "\nEvery name has the same shape: " + Cell(sheet.shapes[0].shape) +
           ".\n";
  }
  out += "\nThen roll, in this order:\n\n";
  for (std::size_t i = 0; i < sheet.steps.size(); ++i) {
    out += std::to_string(i + 1) + ". " + Cell(sheet.steps[i]) + "\n";
  }
  out += "\n" + Cell(sheet.translation) + "\n";
  for (const SheetTable& table : sheet.tables) {
    out += "\n## " + Cell(table.title) + " (d" + std::to_string(table.die) +
           ")\n\n";
    AppendLookupTable(
        out, table,
        table.HasMeanings() ? table.holds + " = Meaning" : table.holds,
        TextAndMeaning);
  }
}

}  // namespace

std::string ObsidianSheets(std::span<const DiceSheet> sheets) {
  std::string out;
  for (const DiceSheet& sheet : sheets) {
    if (!out.empty()) out += '\n';
    AppendSheet(out, sheet);
  }
  return out;
}

namespace {

// ObsidianNames's lookup table, written a row at a time: each cell the
// name, then its translation as the desktop copies it.
class ObsidianNames final : public NameTable {
 public:
  ObsidianNames(NameTableTitle title, std::optional<std::uint64_t> rows,
                OutputBuffer* out)
      : NameTable(std::move(title), rows, out),
        plan_(TextPlan::For<CellEscapes>(*this->title().race, Escape)),
        fixed_(Cell(this->title().race->fixed_translation)),
        line_end_(this->title().race->fixed_translation.empty()
                      ? std::string()
                      : std::string(RowTexts::kBetween) + fixed_) {
    const bool fixed = !this->title().race->fixed_translation.empty();
    TakeLinesWhere(plan_, fixed ? nullptr : &plan_,
                   Row::kAround + line_end_.size(), RowTexts::kBetween);
    // The library numbers the rows, and a fixed translation is the rows'
    // own text.
    if (fixed) row_end_ = std::string(RowTexts::kBetween) + fixed_;
    row_end_ += "). |";
    TakeRowsWhere(plan_, fixed ? nullptr : &plan_,
                  {.start = RowTexts::kStart,
                   .translation = !fixed,
                   .between = RowTexts::kBetween,
                   .end = row_end_,
                   .number = LineNumber::kAfterStart,
                   .number_text = RowTexts::kAfterRoll});
  }

  void Take(const NameRow& row) override {
    const std::string_view name = row.name;
    const std::string_view translation = row.translation;
    // A byte becomes at most two.
    char* to =
        Room(64 + kMostRollSize + 2 * (name.size() + translation.size()));
    const PutAt put{to};
    put("| ");
    put(NextRoll());
    put(" | ");
    plan_.Put<CellEscapes>(to, name, Escape);
    put(": (Translation - ");
    if (IsFixed(translation)) {
      put(fixed_);
    } else {
      plan_.Put<CellEscapes>(to, translation, Escape);
    }
    put("). |\n");
    Wrote(to);
  }

  void TakeLines(std::string_view block) override {
    CopyLines(block, Row{line_end_});
  }

 private:
  // Take's row about a line's texts.
  struct RowTexts {
    static constexpr std::string_view kStart = "| ";
    static constexpr std::string_view kAfterRoll = " | ";
    static constexpr std::string_view kBetween = ": (Translation - ";
    static constexpr std::string_view kEnd = "). |\n";
  };
  using Row = RollFirstRow<RowTexts>;

  std::string Head(std::uint64_t rows) const override {
    return "| dice: 1d" + std::to_string(rows) + " | " + Cell(title().title) +
           " |\n| --- | --- |\n";
  }
  std::string Tail(std::uint64_t) const override {
    return "\n^" + title().id + "\n";
  }
  std::string_view Extension() const override { return ".md"; }

  static void Escape(std::string_view text, PutAt at) { PutCell(text, at); }

  TextPlan plan_;
  std::string fixed_;  // the race's fixed translation as a cell
  // What a line of the name alone ends in: the fixed translation's part.
  PaddedText line_end_;
  std::string row_end_;  // what a row of TakeRows ends in
};

}  // namespace

std::unique_ptr<NameTable> ObsidianNameTable(NameTableTitle title,
                                             std::optional<std::uint64_t> rows,
                                             OutputBuffer* out) {
  return std::make_unique<ObsidianNames>(std::move(title), rows, out);
}

}  // namespace quillmarch::cli
