// How a table lays out what each roll gives and its rows' glosses, and the
// storage of a table made at compile time: MakeTable's definition.
// Internal: the name builder reads these, callers never need to.
#ifndef QUILLMARCH_INTERNAL_TABLE_LAYOUT_H_
#define QUILLMARCH_INTERNAL_TABLE_LAYOUT_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string_view>

#include "quillmarch/plain_text.h"
#include "quillmarch/tables.h"

namespace quillmarch::internal {

// A row's gloss is ". " text " = " meaning, as a translation writes it; the
// glosses of a table lie one after another in one buffer, and equal rows
// (the same text and meaning) share one.
inline constexpr std::string_view kGlossLead = ". ";
inline constexpr std::string_view kGlossSeparator = " = ";

// The name builder copies a gloss in one block of kGlossCopySize bytes, and
// a row's text with the blank before it, " text" (the gloss from its second
// byte), in one block of kTextCopySize bytes, instead of appending short
// strings of random lengths. A table whose rows are longer is copied
// exactly instead.
inline constexpr std::size_t kGlossCopySize = 64;
inline constexpr std::size_t kTextCopySize = 16;
// A block is copied from a gloss's start, or from just after its lead for a
// translation's first gloss, so the bytes read reach this far from the
// start; the buffer's zero padding after its last gloss keeps them in it.
inline constexpr std::size_t kGlossReadSize =
    kGlossLead.size() + kGlossCopySize;
static_assert(kTextCopySize + 1 <= kGlossCopySize,
              "the text block, read from the gloss's second byte, lies "
              "within the gloss block");

constexpr std::size_t JsonEscapedSize(std::string_view text) {
  std::size_t size = 0;
  for (const char c : text) size += EscapeJsonByte(c, nullptr);
  return size;
}

// Writes `text` escaped at `to`; returns the end.
constexpr char* WriteJsonEscaped(std::string_view text, char* to) {
  for (const char c : text) to += EscapeJsonByte(c, to);
  return to;
}

constexpr std::size_t GlossSize(std::string_view text,
                                std::string_view meaning) {
  return kGlossLead.size() + text.size() + kGlossSeparator.size() +
         meaning.size();
}

constexpr std::size_t EscapedGlossSize(std::string_view text,
                                       std::string_view meaning) {
  return kGlossLead.size() + JsonEscapedSize(text) + kGlossSeparator.size() +
         JsonEscapedSize(meaning);
}

// The most bytes of a table's gloss buffer, its padding included, of the
// glosses as they are or JSON-escaped: every row's own, before equal rows
// share theirs.
template <bool kEscaped = false, typename Row>
constexpr std::size_t GlossBytes(const Row* rows, std::size_t count) {
  std::size_t bytes = kGlossReadSize;
  for (std::size_t i = 0; i < count; ++i) {
    bytes += kEscaped ? EscapedGlossSize(rows[i].text, rows[i].meaning)
                      : GlossSize(rows[i].text, rows[i].meaning);
  }
  return bytes;
}

// Where a table's layout goes: the buffers of TableStorage, writable, and
// for each row the first row with its text and meaning (`first_equal`,
// row i's own number when none before it is equal), which the caller
// works out: by comparing rows when a table is made at compile time, by
// hashing when it is made at run time.
struct LayoutTarget {
  RollEntry* rolls;           // die + 1, all covering nothing
  RollEntry* escaped_rolls;   // die + 1, likewise
  std::int32_t* row_of_roll;  // die + 1, all -1
  char* glosses;              // GlossBytes, zeroed
  char* escaped_glosses;      // GlossBytes<true>, zeroed
  const std::size_t* first_equal;
  // Scratch, one a row: where each row's gloss and escaped gloss went.
  std::uint32_t* gloss_at;
  std::uint32_t* escaped_at;
};

// Lays the rows out into `to` and gives the storage's facts, the buffers'
// pointers left for the caller to fill in. The last row whose range holds
// a roll wins it; rolls off the die are left out. The rows have been
// checked (CheckTableRows): the built-in races' when the library is
// compiled, a race file's before its tables are made. Throws on a text or
// meaning longer than a RollEntry records.
template <typename Row>
constexpr TableStorage LayOut(const Row* rows, std::size_t count, int die,
                              bool texts_stored_once, const LayoutTarget& to) {
  TableStorage facts;
  facts.texts_stored_once = texts_stored_once;
  facts.fits_blocks = true;
  std::size_t used = 0;
  std::size_t escaped_used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Row& row = rows[i];
    const std::size_t text_size = JsonEscapedSize(row.text);
    const std::size_t meaning_size = JsonEscapedSize(row.meaning);
    if (text_size > RollEntry::kMaxSize || meaning_size > RollEntry::kMaxSize) {
      throw std::length_error(
          "a table's texts and meanings take at most 65535 bytes each, "
          "JSON-escaped");
    }
    const std::size_t size = EscapedGlossSize(row.text, row.meaning);
    if (1 + text_size > kTextCopySize || size > kGlossCopySize) {
      facts.fits_blocks = false;
    }
    if (text_size > facts.longest_text) facts.longest_text = text_size;
    if (size > facts.longest_gloss) facts.longest_gloss = size;
    const std::size_t first = to.first_equal[i];
    if (first != i) {
      to.gloss_at[i] = to.gloss_at[first];
      to.escaped_at[i] = to.escaped_at[first];
    } else {
      to.gloss_at[i] = static_cast<std::uint32_t>(used);
      for (const std::string_view part :
           {kGlossLead, row.text, kGlossSeparator, row.meaning}) {
        for (const char c : part) to.glosses[used++] = c;
      }
      to.escaped_at[i] = static_cast<std::uint32_t>(escaped_used);
      char* out = to.escaped_glosses + escaped_used;
      for (const char c : kGlossLead) *out++ = c;
      out = WriteJsonEscaped(row.text, out);
      for (const char c : kGlossSeparator) *out++ = c;
      WriteJsonEscaped(row.meaning, out);
      escaped_used += size;
    }
    const RollEntry entry(to.gloss_at[i], row.text.size(), row.meaning.size());
    const RollEntry escaped(to.escaped_at[i], text_size, meaning_size);
    const int low = row.low < 1 ? 1 : row.low;
    const int high = row.high > die ? die : row.high;
    for (int r = low; r <= high; ++r) {
      to.rolls[r] = entry;
      to.escaped_rolls[r] = escaped;
      to.row_of_roll[r] = static_cast<std::int32_t>(i);
    }
  }
  if (used > RollEntry::kMaxAt || escaped_used > RollEntry::kMaxAt) {
    throw std::length_error("a table's glosses take at most 2 GiB");
  }
  return facts;
}

// The storage of a table made at compile time from rows that a constant
// holds. A die below 1 or above kMaxDie does not compile; the rows are
// checked with the race that holds them (CheckRace). Equal rows are found by
// comparing every pair, which only the compiler pays for.
template <int kDie, std::size_t kRows, std::size_t kGlossBytes,
          std::size_t kEscapedBytes>
class TableData {
 public:
  consteval TableData(std::span<const RangeRow, kRows> rows) : rows_(rows) {
    static_assert(kDie >= 1 && kDie <= RangeTable::kMaxDie,
                  "a die has 1 to 1000 sides");
    static_assert(kRows > 0, "a table has a row");
    std::array<std::size_t, kRows> first_equal{};
    bool texts_stored_once = true;
    for (std::size_t i = 0; i < kRows; ++i) {
      first_equal[i] = i;
      for (std::size_t j = i; j-- > 0;) {
        if (rows[j].text != rows[i].text) continue;
        if (rows[j].meaning == rows[i].meaning) {
          first_equal[i] = first_equal[j];
        } else {
          texts_stored_once = false;
        }
      }
    }
    row_of_roll_.fill(-1);
    std::array<std::uint32_t, kRows> gloss_at{};
    std::array<std::uint32_t, kRows> escaped_at{};
    storage_ =
        LayOut(rows_.data(), kRows, kDie, texts_stored_once,
               {rolls_.data(), escaped_rolls_.data(), row_of_roll_.data(),
                glosses_.data(), escaped_glosses_.data(), first_equal.data(),
                gloss_at.data(), escaped_at.data()});
  }
  constexpr RangeTable table() const {
    TableStorage storage = storage_;
    storage.rolls = rolls_.data();
    storage.escaped_rolls = escaped_rolls_.data();
    storage.row_of_roll = row_of_roll_.data();
    storage.glosses = glosses_.data();
    storage.escaped_glosses = escaped_glosses_.data();
    return RangeTable(kDie, rows_, storage);
  }

 private:
  // Eight rolls a cache line.
  alignas(64) std::array<RollEntry, kDie + 1> rolls_{};
  alignas(64) std::array<RollEntry, kDie + 1> escaped_rolls_{};
  std::array<char, kGlossBytes> glosses_{};
  std::array<char, kEscapedBytes> escaped_glosses_{};
  std::array<std::int32_t, kDie + 1> row_of_roll_{};
  std::span<const RangeRow, kRows> rows_;
  TableStorage storage_{};
};

// The gloss of a pick that no lookup made, padded like a table's glosses.
inline constexpr char kEmptyGloss[kGlossReadSize] = ".  = ";

// A pick as the name builder keeps it: with the row's gloss, ". text =
// meaning" inside its table's padded buffer, so that the kGlossReadSize
// bytes from it stay in bounds; kEmptyGloss when no lookup made the pick.
struct BuiltPick {
  std::string_view text;
  std::string_view meaning;
  const char* gloss = kEmptyGloss;
};

// The same with the row's JSON-escaped gloss, for JSON lines.
struct EscapedPick : BuiltPick {
  const char* escaped = kEmptyGloss;
  std::size_t escaped_text = 0;
  std::size_t escaped_meaning = 0;
};

}  // namespace quillmarch::internal

namespace quillmarch {

template <int kDie, const auto& kRows>
consteval auto MakeTable() {
  constexpr std::size_t kBytes =
      internal::GlossBytes(kRows.data(), kRows.size());
  constexpr std::size_t kEscapedBytes =
      internal::GlossBytes<true>(kRows.data(), kRows.size());
  return internal::TableData<kDie, kRows.size(), kBytes, kEscapedBytes>(
      std::span(kRows));
}

}  // namespace quillmarch

#endif  // QUILLMARCH_INTERNAL_TABLE_LAYOUT_H_
