// Rows of names, each its name, its translation and its rolls, for the
// formats whose lines the library's batch path does not lay out itself:
// csv, and the formats that write a batch as one table. The rows are cut
// out of the library's tab-separated lines, which split unambiguously: no
// text of any race, built in or from a file, holds a tab, a line break or
// another control character (the race-file loader refuses them).
#ifndef QUILLMARCH_CLI_NAME_ROWS_H_
#define QUILLMARCH_CLI_NAME_ROWS_H_

#include <cstddef>
#include <string_view>

#include "quillmarch/name_lines.h"

namespace quillmarch::cli {

// One name of a batch. The views last until the sink's Take returns.
struct NameRow {
  std::string_view name;
  std::string_view translation;
  std::string_view rolls;  // "20,3,16" as tsv shows them; empty without
};

// Where a batch's rows go, one at a time and in order.
class NameRowSink {
 public:
  virtual ~NameRowSink() = default;
  virtual void Take(const NameRow& row) = 0;
};

// The layout of the lines rows are cut from: tsv's, with its rolls field
// when `rolls`.
inline constexpr LineLayout kRowLines{.translation = true, .between = "\t"};
inline constexpr LineLayout kRowLinesWithRolls{
    .translation = true, .between = "\t", .rolls = RollList::kTabbed};
constexpr const LineLayout& RowLineLayout(bool rolls) {
  return rolls ? kRowLinesWithRolls : kRowLines;
}

// Hands each line of `block`, whole lines in RowLineLayout(rolls), to
// `sink` as a row.
void SplitRows(std::string_view block, bool rolls, NameRowSink& sink);

// The row of the first line of such lines, into `row`; returns the line's
// size with its newline.
std::size_t CutRow(std::string_view lines, bool rolls, NameRow& row);

// The row of one line of such a block, `line` without its newline, whose
// name and translation are `name_size` and `translation_size` bytes long.
inline NameRow RowOf(std::string_view line, std::size_t name_size,
                     std::size_t translation_size) {
  NameRow row;
  row.name = line.substr(0, name_size);
  row.translation = line.substr(name_size + 1, translation_size);
  const std::size_t rolls_at = name_size + 1 + translation_size + 1;
  if (rolls_at < line.size()) row.rolls = line.substr(rolls_at);
  return row;
}

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_NAME_ROWS_H_
