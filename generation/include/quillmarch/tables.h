// Dice tables: rows {low, high, text, meaning} in roll order, looked up with
// one roll of the table's die. The last row whose inclusive range holds the
// roll wins, so a later row can take rolls back from an earlier one.
//
//   constexpr std::array<quillmarch::RangeRow, 2> kRows{{
//       {1, 4, "arum", "Great, hero"},
//       {5, 6, "add", "Ax, sharp"},
//   }};
//   constexpr auto kData = quillmarch::MakeTable<6, kRows>();  // checked
//   constexpr quillmarch::RangeTable kSyllables = kData.table();
//
// A table built at run time (a race file's) keeps its rows in an OwnedTable.
#ifndef QUILLMARCH_TABLES_H_
#define QUILLMARCH_TABLES_H_

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/internal/config.h"
#include "quillmarch/internal/table_layout.h"

namespace quillmarch {

// One row of a range table: the rolls low..high (inclusive) give text and
// its gloss.
struct RangeRow {
  int low;
  int high;
  std::string_view text;
  std::string_view meaning;
};

// What the latest lookup found. Empty at the start of a name.
struct Pick {
  std::string_view text;
  std::string_view meaning;
};

// A table and the die that is rolled to look it up: a view of rows and of
// what each roll gives, worked out when the table is made.
class RangeTable {
 public:
  static constexpr int kMaxDie = 1000;

  constexpr RangeTable() = default;

  constexpr int die() const { return die_; }
  constexpr std::span<const RangeRow> rows() const { return rows_; }

  // The row that a roll gives, or nullptr when no row covers it.
  constexpr const RangeRow* RowForRoll(int roll) const {
    if (roll < 1 || roll > die_ || !entries_[roll].covered) return nullptr;
    return &rows_[static_cast<std::size_t>(entries_[roll].row)];
  }

  // Every roll from 1 to the die size gives some row.
  constexpr bool CoversEveryRoll() const {
    for (int r = 1; r <= die_; ++r) {
      if (!entries_[r].covered) return false;
    }
    return true;
  }

  // Row k covers the roll k alone, for every roll of the die: no gap, no
  // overlap, and every row equally likely.
  constexpr bool OneRowPerRoll() const {
    if (rows_.size() != static_cast<std::size_t>(die_)) return false;
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      const int k = static_cast<int>(i) + 1;
      if (rows_[i].low != k || rows_[i].high != k) return false;
    }
    return true;
  }

  // No two rows hold the same text.
  constexpr bool TextsDistinct() const {
    for (std::size_t i = 0; i < rows_.size(); ++i) {
      for (std::size_t j = i + 1; j < rows_.size(); ++j) {
        if (rows_[i].text == rows_[j].text) return false;
      }
    }
    return true;
  }

  // Every row has a meaning.
  constexpr bool MeaningsNonEmpty() const {
    for (const RangeRow& row : rows_) {
      if (row.meaning.empty()) return false;
    }
    return true;
  }

  // Whether equal texts of this table are stored once, so that two picks
  // from it hold the same text exactly when they point at the same
  // characters.
  constexpr bool texts_stored_once() const { return texts_stored_once_; }
  // Whether every row fits the name builder's fixed-size copies.
  constexpr bool fits_blocks() const { return fits_blocks_; }
  // The longest text and the longest translation piece of any row.
  constexpr std::size_t longest_text() const { return longest_text_; }
  constexpr std::size_t longest_piece() const { return longest_piece_; }

  // Rolls the table's die once on `source` and, when a row covers the roll,
  // puts that row into the pick; otherwise the pick stays as it was. A roll
  // outside 1..die from a source that is not trusted to stay in range throws
  // RollOutOfRange. The library's own picks (internal::BuiltPick) take the
  // row's translation piece too.
  template <bool kTrusted = false, typename Source, typename PickType>
  QUILLMARCH_INLINE void Lookup(Source& source, PickType& pick) const {
    const int roll = source.RollDie(die_);
    if constexpr (!kTrusted) {
      if (static_cast<unsigned>(roll) - 1u >= static_cast<unsigned>(die_)) {
        internal::ThrowRollOutOfRange(roll, die_);
      }
    }
    const internal::RollEntry& found = entries_[roll];
    if (!found.covered) return;
    pick.text = found.text;
    pick.meaning = found.meaning;
    if constexpr (requires { pick.piece; }) {
      pick.piece = pieces_ + found.piece_at;
    }
    if constexpr (requires { pick.escaped; }) {
      const internal::EscapedRow& escaped = escaped_rows_[found.row];
      pick.escaped = escaped_pieces_ + escaped.piece_at;
      pick.escaped_text = static_cast<std::size_t>(escaped.text_size);
      pick.escaped_meaning = static_cast<std::size_t>(escaped.meaning_size);
    }
  }

  // For MakeTable and OwnedTable.
  constexpr RangeTable(int die, std::span<const RangeRow> rows,
                       const internal::RollEntry* entries, const char* pieces,
                       const internal::EscapedRow* escaped_rows,
                       const char* escaped_pieces, internal::TableFacts facts)
      : die_(die),
        rows_(rows),
        entries_(entries),
        pieces_(pieces),
        escaped_rows_(escaped_rows),
        escaped_pieces_(escaped_pieces),
        texts_stored_once_(facts.texts_stored_once),
        fits_blocks_(facts.fits_blocks),
        longest_text_(facts.longest_text),
        longest_piece_(facts.longest_piece) {}

 private:
  int die_ = 0;
  std::span<const RangeRow> rows_;
  const internal::RollEntry* entries_ = nullptr;  // die_ + 1 of them
  const char* pieces_ = nullptr;
  // The rows' pieces JSON-escaped, for JSON lines: one EscapedRow a row.
  const internal::EscapedRow* escaped_rows_ = nullptr;
  const char* escaped_pieces_ = nullptr;
  bool texts_stored_once_ = false;
  bool fits_blocks_ = false;
  std::size_t longest_text_ = 0;
  std::size_t longest_piece_ = 0;
};

// A table's storage, made at compile time from rows that a constant holds.
// A die below 1 or above kMaxDie, or a row that runs backwards, does not
// compile.
template <int kDie, std::size_t kRows, std::size_t kPieceBytes,
          std::size_t kEscapedBytes>
class TableData {
 public:
  consteval TableData(std::span<const RangeRow, kRows> rows) : rows_(rows) {
    static_assert(kDie >= 1 && kDie <= RangeTable::kMaxDie,
                  "a die has 1 to 1000 sides");
    static_assert(kRows > 0, "a table has a row");
    facts_ = internal::LayOut(rows_.data(), kRows, kDie, entries_.data(),
                              pieces_.data(), escaped_rows_.data(),
                              escaped_pieces_.data());
  }
  constexpr RangeTable table() const {
    return RangeTable(kDie, rows_, entries_.data(), pieces_.data(),
                      escaped_rows_.data(), escaped_pieces_.data(), facts_);
  }

 private:
  std::span<const RangeRow, kRows> rows_;
  std::array<internal::RollEntry, kDie + 1> entries_{};
  std::array<char, kPieceBytes> pieces_{};
  std::array<internal::EscapedRow, kRows> escaped_rows_{};
  std::array<char, kEscapedBytes> escaped_pieces_{};
  internal::TableFacts facts_{};
};

// The storage of a table of die kDie over the constant rows kRows.
template <int kDie, const auto& kRows>
consteval auto MakeTable() {
  constexpr std::size_t kBytes =
      internal::PieceBytes(kRows.data(), kRows.size());
  constexpr std::size_t kEscapedBytes =
      internal::PieceBytes<true>(kRows.data(), kRows.size());
  return TableData<kDie, kRows.size(), kBytes, kEscapedBytes>(std::span(kRows));
}

// A table whose rows are known only at run time, with its own copy of the
// texts. Equal texts are stored once. Check the rows first (CheckRows):
// rows outside the die are left out.
class OwnedTable {
 public:
  OwnedTable(int die, const std::vector<RangeRow>& rows);
  OwnedTable(const OwnedTable&) = delete;
  OwnedTable& operator=(const OwnedTable&) = delete;

  const RangeTable& table() const { return table_; }

 private:
  std::vector<std::string> texts_;  // equal texts once; stable addresses
  std::vector<RangeRow> rows_;
  std::vector<internal::RollEntry> entries_;
  std::vector<char> pieces_;
  std::vector<internal::EscapedRow> escaped_rows_;
  std::vector<char> escaped_pieces_;
  RangeTable table_;
};

// What is wrong with a table of die `die` with these rows, in a game
// master's words, or empty when nothing is: a die outside 1 to 1000, no
// rows, a row's rolls backwards or off the die, an empty text, or a roll
// that no row covers.
std::string CheckRows(int die, std::span<const RangeRow> rows);

// The different texts that a roll of `table`'s die can give, sorted.
std::vector<std::string_view> TextsGiven(const RangeTable& table);

// The rolls of `table`'s die that give `row` once later rows have taken
// theirs, as ascending ranges: "1-3", "100", "46-48, 52". Empty when no
// roll gives the row.
std::string RollsForRow(const RangeTable& table, const RangeRow& row);

}  // namespace quillmarch

#endif  // QUILLMARCH_TABLES_H_
