// What tables.h declares: a table's run-time storage and what its rolls
// give; its checks are race_check.cc's.
#include "quillmarch/tables.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine.h"
#include "quillmarch/roll_source.h"
#include "quillmarch/wording.h"

namespace quillmarch {

namespace {

// For each row, the first row with its text and meaning (its own number when
// none before it has them), and whether equal texts always come with equal
// meanings, so that equal texts share one gloss: found by hashing, as a race
// file's table may hold a thousand rows.
struct EqualRows {
  std::vector<std::size_t> first_equal;
  bool texts_stored_once = true;
};

struct PairHash {
  std::size_t operator()(
      const std::pair<std::string_view, std::string_view>& row) const {
    const std::size_t text = std::hash<std::string_view>()(row.first);
    return text ^ (std::hash<std::string_view>()(row.second) + 0x9e3779b9u +
                   (text << 6) + (text >> 2));
  }
};

EqualRows FindEqualRows(const std::vector<RangeRow>& rows) {
  EqualRows equal;
  equal.first_equal.resize(rows.size());
  std::unordered_map<std::pair<std::string_view, std::string_view>, std::size_t,
                     PairHash>
      first_of_row;
  std::unordered_map<std::string_view, std::size_t> first_of_text;
  first_of_row.reserve(rows.size());
  first_of_text.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const RangeRow& row = rows[i];
    const std::size_t first =
        first_of_row.try_emplace({row.text, row.meaning}, i).first->second;
    equal.first_equal[i] = first;
    // A text met before under another meaning has a gloss of its own here.
    const auto text = first_of_text.try_emplace(row.text, first).first;
    if (text->second != first) equal.texts_stored_once = false;
  }
  return equal;
}

}  // namespace

OwnedTable::OwnedTable(int die, const std::vector<RangeRow>& rows) {
  // The table keeps its die in 16 bits (RangeTable), and no roll of a die
  // past kMaxDie could be told apart on a dice sheet anyway.
  if (die < 1 || die > RangeTable::kMaxDie) {
    throw std::invalid_argument("a die has 1 to 1000 sides");
  }
  const EqualRows equal = FindEqualRows(rows);
  const std::size_t rolls = static_cast<std::size_t>(die) + 1;
  rolls_.resize(rolls);
  escaped_rolls_.resize(rolls);
  row_of_roll_.assign(rolls, -1);
  glosses_.resize(internal::GlossBytes(rows.data(), rows.size()));
  escaped_glosses_.resize(internal::GlossBytes<true>(rows.data(), rows.size()));
  std::vector<std::uint32_t> gloss_at(rows.size());
  std::vector<std::uint32_t> escaped_at(rows.size());
  TableStorage storage = internal::LayOut(
      rows.data(), rows.size(), die, equal.texts_stored_once,
      {rolls_.data(), escaped_rolls_.data(), row_of_roll_.data(),
       glosses_.data(), escaped_glosses_.data(), equal.first_equal.data(),
       gloss_at.data(), escaped_at.data()});
  // The rows read their texts and meanings from the glosses, ". text =
  // meaning".
  rows_.reserve(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const char* const text = glosses_.data() + gloss_at[i] + 2;
    const std::size_t text_size = rows[i].text.size();
    rows_.push_back({rows[i].low,
                     rows[i].high,
                     {text, text_size},
                     {text + text_size + 3, rows[i].meaning.size()}});
  }
  storage.rolls = rolls_.data();
  storage.escaped_rolls = escaped_rolls_.data();
  storage.row_of_roll = row_of_roll_.data();
  storage.glosses = glosses_.data();
  storage.escaped_glosses = escaped_glosses_.data();
  table_ = RangeTable(die, rows_, storage);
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
    rolls += RollRange(low, roll);
    ++roll;
  }
  return rolls;
}

}  // namespace quillmarch
