// How a table lays out what each roll gives and its rows' translation
// pieces. Internal: the name builder reads these, callers never need to.
#ifndef QUILLMARCH_INTERNAL_TABLE_LAYOUT_H_
#define QUILLMARCH_INTERNAL_TABLE_LAYOUT_H_

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace quillmarch::internal {

// A row's translation piece is ". " text " = " meaning; the pieces of a
// table lie one after another in one buffer.
inline constexpr std::string_view kPieceLead = ". ";
inline constexpr std::string_view kGlossSeparator = " = ";

// The name builder copies a piece in one block of kPieceCopySize bytes, and
// a row's text with the blank before it, " text" (the piece from its second
// byte), in one block of kTextCopySize bytes, instead of appending short
// strings of random lengths. A table whose rows are longer is copied
// exactly instead.
inline constexpr std::size_t kPieceCopySize = 64;
inline constexpr std::size_t kTextCopySize = 16;
// A block is copied from a piece's start, or from just after its lead for a
// translation's first piece, so the bytes read reach this far from the
// start; the buffer's zero padding after its last piece keeps them in it.
inline constexpr std::size_t kPieceReadSize =
    kPieceLead.size() + kPieceCopySize;
static_assert(kTextCopySize + 1 <= kPieceCopySize,
              "the text block, read from the piece's second byte, lies "
              "within the piece block");

// What one roll gives: a row's text and meaning, where its piece starts,
// and which row it is.
struct RollEntry {
  std::string_view text;
  std::string_view meaning;
  std::int32_t piece_at = 0;
  std::int32_t row = 0;
  bool covered = false;
};

struct TableFacts {
  bool texts_stored_once = false;
  bool fits_blocks = false;
  std::size_t longest_text = 0;
  std::size_t longest_piece = 0;
};

constexpr std::size_t PieceSize(std::string_view text,
                                std::string_view meaning) {
  return kPieceLead.size() + text.size() + kGlossSeparator.size() +
         meaning.size();
}

// The bytes of a table's piece buffer, its padding included.
template <typename Row>
constexpr std::size_t PieceBytes(const Row* rows, std::size_t count) {
  std::size_t bytes = kPieceReadSize;
  for (std::size_t i = 0; i < count; ++i) {
    bytes += PieceSize(rows[i].text, rows[i].meaning);
  }
  return bytes;
}

// Fills `entries` (die + 1 of them, entry r for the roll r) and `pieces`
// (PieceBytes of them, zeroed) from the rows. The last row whose range
// holds a roll wins it. Throws on a row that runs backwards, which stops a
// table made at compile time from compiling.
template <typename Row>
constexpr TableFacts LayOut(const Row* rows, std::size_t count, int die,
                            RollEntry* entries, char* pieces) {
  TableFacts facts;
  facts.texts_stored_once = true;
  facts.fits_blocks = true;
  std::size_t used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Row& row = rows[i];
    if (row.low > row.high) throw "a row's rolls run backwards";
    const std::size_t size = PieceSize(row.text, row.meaning);
    if (1 + row.text.size() > kTextCopySize || size > kPieceCopySize) {
      facts.fits_blocks = false;
    }
    if (row.text.size() > facts.longest_text) {
      facts.longest_text = row.text.size();
    }
    if (size > facts.longest_piece) facts.longest_piece = size;
    for (std::size_t j = 0; j < i; ++j) {
      if (rows[j].text == row.text) facts.texts_stored_once = false;
    }
    const std::int32_t at = static_cast<std::int32_t>(used);
    for (const std::string_view part :
         {kPieceLead, row.text, kGlossSeparator, row.meaning}) {
      for (const char c : part) pieces[used++] = c;
    }
    const int low = row.low < 1 ? 1 : row.low;
    const int high = row.high > die ? die : row.high;
    for (int r = low; r <= high; ++r) {
      entries[r] = {row.text, row.meaning, at, static_cast<std::int32_t>(i),
                    true};
    }
  }
  return facts;
}

// A pick as the name builder keeps it: with the row's translation piece,
// ". text = meaning" inside its table's padded buffer, so that the
// kPieceReadSize bytes from it stay in bounds; nullptr when no lookup made
// the pick.
struct BuiltPick {
  std::string_view text;
  std::string_view meaning;
  const char* piece = nullptr;
};

[[noreturn]] void ThrowRollOutOfRange(int roll, int die);

}  // namespace quillmarch::internal

#endif  // QUILLMARCH_INTERNAL_TABLE_LAYOUT_H_
