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
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/internal/config.h"
#include "quillmarch/roll_source.h"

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

// What one roll of a table gives, as the table stores it: where its row's
// gloss, ". text = meaning" as a translation writes it, starts among the
// table's glosses, and the sizes of its text and meaning. Eight bytes, so
// that a cache line holds eight rolls. A roll that no row covers gives
// nothing.
class RollEntry {
 public:
  // The most bytes of a text or a meaning, and of a table's glosses.
  static constexpr std::size_t kMaxSize = 0xFFFF;
  static constexpr std::size_t kMaxAt = 0x7FFFFFFF;

  constexpr RollEntry() = default;
  constexpr RollEntry(std::size_t gloss_at, std::size_t text_size,
                      std::size_t meaning_size)
      : gloss_at_(static_cast<std::uint32_t>(gloss_at)),
        text_size_(static_cast<std::uint16_t>(text_size)),
        meaning_size_(static_cast<std::uint16_t>(meaning_size)) {}

  constexpr bool covered() const { return gloss_at_ != kNone; }
  constexpr std::size_t gloss_at() const { return gloss_at_; }
  constexpr std::size_t text_size() const { return text_size_; }
  constexpr std::size_t meaning_size() const { return meaning_size_; }

 private:
  static constexpr std::uint32_t kNone = 0xFFFFFFFF;

  std::uint32_t gloss_at_ = kNone;
  std::uint16_t text_size_ = 0;
  std::uint16_t meaning_size_ = 0;
};
static_assert(sizeof(RollEntry) == 8, "eight roll entries a cache line");

// What a table's lookups read, as MakeTable and OwnedTable lay it out, and
// what they found of its rows.
struct TableStorage {
  // Roll r's entry at index r, for the rolls 1 to the die; index 0 gives
  // nothing.
  const RollEntry* rolls = nullptr;
  // The same for the glosses JSON-escaped, for JSON lines.
  const RollEntry* escaped_rolls = nullptr;
  // The glosses, one after another and padded with zeros, so that a
  // fixed-size copy from any of them stays in the buffer.
  const char* glosses = nullptr;
  const char* escaped_glosses = nullptr;
  // The number of the row that roll r gives at index r, or -1.
  const std::int32_t* row_of_roll = nullptr;
  // Whether equal texts share their characters: then two picks from the
  // table hold the same text exactly when they point at the same ones.
  bool texts_stored_once = false;
  // Whether every row fits the name builder's fixed-size copies.
  bool fits_blocks = false;
  // The longest text and gloss of any row, JSON-escaped (which is never
  // shorter).
  std::size_t longest_text = 0;
  std::size_t longest_gloss = 0;
};

// A table and the die that is rolled to look it up: a view of rows and of
// what each roll gives, worked out when the table is made.
class RangeTable {
 public:
  static constexpr int kMaxDie = 1000;

  constexpr RangeTable() = default;
  // For MakeTable and OwnedTable, which lay the storage out.
  constexpr RangeTable(int die, std::span<const RangeRow> rows,
                       const TableStorage& storage)
      : die_(static_cast<std::uint16_t>(die)), storage_(storage), rows_(rows) {}

  constexpr int die() const { return die_; }
  constexpr std::span<const RangeRow> rows() const { return rows_; }

  // The row that a roll gives, or nullptr when no row covers it.
  constexpr const RangeRow* RowForRoll(int roll) const {
    if (roll < 1 || roll > die_ || storage_.row_of_roll[roll] < 0) {
      return nullptr;
    }
    return &rows_[static_cast<std::size_t>(storage_.row_of_roll[roll])];
  }

  // Every roll from 1 to the die size gives some row.
  constexpr bool CoversEveryRoll() const {
    for (int r = 1; r <= die_; ++r) {
      if (!storage_.rolls[r].covered()) return false;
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

  // What the lookups read.
  constexpr const TableStorage& storage() const { return storage_; }
  constexpr bool texts_stored_once() const {
    return storage_.texts_stored_once;
  }
  constexpr bool fits_blocks() const { return storage_.fits_blocks; }
  constexpr std::size_t longest_text() const { return storage_.longest_text; }
  constexpr std::size_t longest_gloss() const { return storage_.longest_gloss; }

  // Rolls the table's die once on `source` and, when a row covers the roll,
  // puts that row's text and meaning into the pick; otherwise the pick
  // stays as it was. A roll outside 1..die from a source that is not
  // trusted to stay in range throws RollOutOfRange. A pick with a `gloss`
  // takes where the row's gloss starts too, and one with `escaped` its
  // JSON-escaped gloss and the sizes of its escaped text and meaning.
  // kCovered: the caller knows that the table covers every roll.
  template <bool kTrusted = false, bool kCovered = false, typename Source,
            typename PickType>
  QUILLMARCH_INLINE void Lookup(Source& source, PickType& pick) const {
    const int roll = source.RollDie(int{die_});
    if constexpr (!kTrusted) {
      if (static_cast<unsigned>(roll) - 1u >= static_cast<unsigned>(die_)) {
        RollOutOfRange::Throw(roll, die_);
      }
    }
    const RollEntry found = storage_.rolls[roll];
    if (!kCovered && !found.covered()) return;
    const char* const gloss = storage_.glosses + found.gloss_at();
    // The gloss is ". text = meaning".
    const char* const text = gloss + 2;
    pick.text = std::string_view(text, found.text_size());
    pick.meaning =
        std::string_view(text + found.text_size() + 3, found.meaning_size());
    if constexpr (requires { pick.gloss; }) pick.gloss = gloss;
    if constexpr (requires { pick.escaped; }) {
      const RollEntry escaped = storage_.escaped_rolls[roll];
      pick.escaped = storage_.escaped_glosses + escaped.gloss_at();
      pick.escaped_text = escaped.text_size();
      pick.escaped_meaning = escaped.meaning_size();
    }
  }

 private:
  // At most kMaxDie, in 16 bits: a roll's product with the die then fits
  // the engine's arithmetic as the compiler sees it, and the roll indexes
  // its entry without being widened again.
  std::uint16_t die_ = 0;
  TableStorage storage_;
  std::span<const RangeRow> rows_;
};

// The storage of a table of die kDie over the constant rows kRows, laid out
// at compile time. A die below 1 or above kMaxDie does not compile; the
// rows are checked with the race that holds them (CheckRace). Keep the result
// in a constant and take its table():
//   constexpr auto kData = MakeTable<6, kRows>();
//   constexpr RangeTable kTable = kData.table();
template <int kDie, const auto& kRows>
consteval auto MakeTable();

// A table whose rows are known only at run time, with its own copy of the
// texts. Equal rows are found by hashing and stored once. Check the rows
// first (CheckRows): rows outside the die are left out. A die off 1 to
// RangeTable::kMaxDie throws std::invalid_argument, a text or meaning
// longer than RollEntry::kMaxSize JSON-escaped std::length_error.
class OwnedTable {
 public:
  OwnedTable(int die, const std::vector<RangeRow>& rows);
  OwnedTable(const OwnedTable&) = delete;
  OwnedTable& operator=(const OwnedTable&) = delete;

  const RangeTable& table() const { return table_; }

 private:
  std::vector<RangeRow> rows_;  // their texts and meanings in glosses_
  std::vector<RollEntry> rolls_;
  std::vector<RollEntry> escaped_rolls_;
  std::vector<std::int32_t> row_of_roll_;
  std::vector<char> glosses_;
  std::vector<char> escaped_glosses_;
  RangeTable table_;
};

// What is wrong with a table of die `die` with these rows, in a game
// master's words, or empty when nothing is: the message of CheckTableRows's
// fault (race_check.h), which says what it checks.
std::string CheckRows(int die, std::span<const RangeRow> rows);

// The different texts that a roll of `table`'s die can give, sorted.
std::vector<std::string_view> TextsGiven(const RangeTable& table);

// The rolls of `table`'s die that give `row` once later rows have taken
// theirs, as ascending ranges: "1-3", "100", "46-48, 52". Empty when no
// roll gives the row.
std::string RollsForRow(const RangeTable& table, const RangeRow& row);

}  // namespace quillmarch

// MakeTable's definition and the layout it shares with OwnedTable.
#include "quillmarch/internal/table_layout.h"

#endif  // QUILLMARCH_TABLES_H_
