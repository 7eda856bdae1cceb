// What tables.h declares: a table's checks, its run-time storage and what
// its rolls give.
#include "quillmarch/tables.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine.h"
#include "quillmarch/roll_source.h"

namespace quillmarch {
namespace internal {

void ThrowRollOutOfRange(int roll, int die) { throw RollOutOfRange(roll, die); }

}  // namespace internal

std::string CheckRows(int die, std::span<const RangeRow> rows) {
  if (die < 1 || die > RangeTable::kMaxDie) {
    return "the die d" + std::to_string(die) + " is not one of d1 to d" +
           std::to_string(RangeTable::kMaxDie);
  }
  if (rows.empty()) return "the table has no rows";
  std::vector<bool> covered(static_cast<std::size_t>(die) + 1, false);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RangeRow& row = rows[i];
    const std::string which =
        "row " + std::to_string(i + 1) + " (\"" + std::string(row.text) + "\")";
    if (row.low > row.high) {
      return which + ": its rolls " + std::to_string(row.low) + "-" +
             std::to_string(row.high) + " run backwards";
    }
    if (row.low < 1 || row.high > die) {
      return which + ": its rolls " + internal::RollRange(row.low, row.high) +
             " are not all on a d" + std::to_string(die) +
             ", which rolls 1 to " + std::to_string(die);
    }
    if (row.text.empty()) {
      return "row " + std::to_string(i + 1) + " has an empty text";
    }
    for (int r = row.low; r <= row.high; ++r) {
      covered[static_cast<std::size_t>(r)] = true;
    }
  }
  for (int r = 1; r <= die; ++r) {
    if (covered[static_cast<std::size_t>(r)]) continue;
    int high = r;
    while (high < die && !covered[static_cast<std::size_t>(high) + 1]) ++high;
    return (r == high ? "the roll " : "the rolls ") +
           internal::RollRange(r, high) + " of the d" + std::to_string(die) +
           (r == high ? " gives no row" : " give no row");
  }
  return {};
}

OwnedTable::OwnedTable(int die, const std::vector<RangeRow>& rows) {
  texts_.reserve(2 * rows.size());  // no reallocation: views stay valid
  const auto keep = [this](std::string_view text) -> std::string_view {
    for (const std::string& kept : texts_) {
      if (kept == text) return kept;
    }
    return texts_.emplace_back(text);
  };
  rows_.reserve(rows.size());
  for (const RangeRow& row : rows) {
    const std::string_view text = keep(row.text);
    // A meaning is stored beside the texts but never shares a text's copy,
    // so that equal texts alone share their characters.
    const std::string_view meaning = texts_.emplace_back(row.meaning);
    rows_.push_back({row.low, row.high, text, meaning});
  }
  entries_.resize(static_cast<std::size_t>(std::max(die, 0)) + 1);
  pieces_.resize(internal::PieceBytes(rows_.data(), rows_.size()));
  escaped_rows_.resize(rows_.size());
  escaped_pieces_.resize(
      internal::PieceBytes<true>(rows_.data(), rows_.size()));
  internal::TableFacts facts = internal::LayOut(
      rows_.data(), rows_.size(), die, entries_.data(), pieces_.data(),
      escaped_rows_.data(), escaped_pieces_.data());
  facts.texts_stored_once = true;
  table_ = RangeTable(die, rows_, entries_.data(), pieces_.data(),
                      escaped_rows_.data(), escaped_pieces_.data(), facts);
}

// Sorted, rather than kept in the order first seen: sorting keeps this quick
// for a race file's tables of up to 1000 rows.
std::vector<std::string_view> TextsGiven(const RangeTable& table) {
  std::vector<std::string_view> texts;
  texts.reserve(static_cast<std::size_t>(table.die()));
  for (int roll = 1; roll <= table.die(); ++roll) {
    if (const RangeRow* row = table.RowForRoll(roll)) {
      texts.push_back(row->text);
    }
  }
  std::sort(texts.begin(), texts.end());
  texts.erase(std::unique(texts.begin(), texts.end()), texts.end());
  return texts;
}

std::string RollsForRow(const RangeTable& table, const RangeRow& row) {
  std::string rolls;
  int roll = 1;
  while (roll <= table.die()) {
    if (table.RowForRoll(roll) != &row) {
      ++roll;
      continue;
    }
    const int low = roll;
    while (roll + 1 <= table.die() && table.RowForRoll(roll + 1) == &row) {
      ++roll;
    }
    if (!rolls.empty()) rolls += ", ";
    rolls += internal::RollRange(low, roll);
    ++roll;
  }
  return rolls;
}

}  // namespace quillmarch
