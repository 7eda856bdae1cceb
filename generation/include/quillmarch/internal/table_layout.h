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

// Where a row's piece lies in the buffer of JSON-escaped pieces, and the
// sizes of its escaped text and meaning.
struct EscapedRow {
  std::int32_t piece_at = 0;
  std::int32_t text_size = 0;
  std::int32_t meaning_size = 0;
};

// Whether the rows fit the blocks, and the longest text and piece, are of
// the texts both as they are and JSON-escaped, which is never shorter.
struct TableFacts {
  bool texts_stored_once = false;
  bool fits_blocks = false;
  std::size_t longest_text = 0;
  std::size_t longest_piece = 0;
};

// A byte as the contents of a JSON string hold it: the quotation mark, the
// backslash and the control characters escaped as JSON Lines writers
// commonly do ("\n", "\u001f"), everything else, UTF-8 included, as it
// is. Writes it at `to` and returns how many bytes it took; with `to`
// nullptr only counts them.
constexpr std::size_t EscapeJsonByte(char c, char* to) {
  const auto byte = static_cast<unsigned char>(c);
  char short_form = 0;
  switch (byte) {
    case '"':
      short_form = '"';
      break;
    case '\\':
      short_form = '\\';
      break;
    case '\b':
      short_form = 'b';
      break;
    case '\t':
      short_form = 't';
      break;
    case '\n':
      short_form = 'n';
      break;
    case '\f':
      short_form = 'f';
      break;
    case '\r':
      short_form = 'r';
      break;
    default:
      break;
  }
  if (short_form != 0) {
    if (to != nullptr) {
      to[0] = '\\';
      to[1] = short_form;
    }
    return 2;
  }
  if (byte >= 0x20) {
    if (to != nullptr) to[0] = c;
    return 1;
  }
  if (to != nullptr) {
    constexpr char kHex[] = "0123456789abcdef";
    for (const char d : {'\\', 'u', '0', '0'}) *to++ = d;
    to[0] = kHex[byte >> 4];
    to[1] = kHex[byte & 0xF];
  }
  return 6;
}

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

constexpr std::size_t PieceSize(std::string_view text,
                                std::string_view meaning) {
  return kPieceLead.size() + text.size() + kGlossSeparator.size() +
         meaning.size();
}

constexpr std::size_t EscapedPieceSize(std::string_view text,
                                       std::string_view meaning) {
  return kPieceLead.size() + JsonEscapedSize(text) + kGlossSeparator.size() +
         JsonEscapedSize(meaning);
}

// The bytes of a table's piece buffer, its padding included, of the pieces
// as they are or JSON-escaped.
template <bool kEscaped = false, typename Row>
constexpr std::size_t PieceBytes(const Row* rows, std::size_t count) {
  std::size_t bytes = kPieceReadSize;
  for (std::size_t i = 0; i < count; ++i) {
    bytes += kEscaped ? EscapedPieceSize(rows[i].text, rows[i].meaning)
                      : PieceSize(rows[i].text, rows[i].meaning);
  }
  return bytes;
}

// Fills `entries` (die + 1 of them, entry r for the roll r) and `pieces`
// (PieceBytes of them, zeroed) from the rows, and `escaped` (one per row)
// and `escaped_pieces` (PieceBytes<true> of them, zeroed) with the same
// pieces JSON-escaped. The last row whose range holds a roll wins it.
// Throws on a row that runs backwards, which stops a table made at compile
// time from compiling.
template <typename Row>
constexpr TableFacts LayOut(const Row* rows, std::size_t count, int die,
                            RollEntry* entries, char* pieces,
                            EscapedRow* escaped, char* escaped_pieces) {
  TableFacts facts;
  facts.texts_stored_once = true;
  facts.fits_blocks = true;
  std::size_t used = 0;
  std::size_t escaped_used = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const Row& row = rows[i];
    if (row.low > row.high) throw "a row's rolls run backwards";
    const std::size_t text_size = JsonEscapedSize(row.text);
    const std::size_t size = EscapedPieceSize(row.text, row.meaning);
    if (1 + text_size > kTextCopySize || size > kPieceCopySize) {
      facts.fits_blocks = false;
    }
    if (text_size > facts.longest_text) facts.longest_text = text_size;
    if (size > facts.longest_piece) facts.longest_piece = size;
    escaped[i] = {
        static_cast<std::int32_t>(escaped_used),
        static_cast<std::int32_t>(text_size),
        static_cast<std::int32_t>(size - kPieceLead.size() - text_size -
                                  kGlossSeparator.size())};
    char* out = escaped_pieces + escaped_used;
    for (const char c : kPieceLead) *out++ = c;
    out = WriteJsonEscaped(row.text, out);
    for (const char c : kGlossSeparator) *out++ = c;
    WriteJsonEscaped(row.meaning, out);
    escaped_used += size;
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

// The same with the row's JSON-escaped piece, for JSON lines.
struct EscapedPick : BuiltPick {
  const char* escaped = nullptr;
  std::size_t escaped_text = 0;
  std::size_t escaped_meaning = 0;
};

[[noreturn]] void ThrowRollOutOfRange(int roll, int die);

}  // namespace quillmarch::internal

#endif  // QUILLMARCH_INTERNAL_TABLE_LAYOUT_H_
