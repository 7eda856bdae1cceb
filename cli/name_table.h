// A batch's names as the one table of a table format (--format foundry,
// obsidian or html), written a row at a time as the names come instead of
// kept until the batch ends. The document's head holds the number of rows
// (the die, and for some formats more), so the rows wait in a buffer of the
// table's own until it is known; when it is known before the first row
// (every batch but a unique one that may give up), and the table goes to
// the output, the head goes first and each row is written in the output's
// own buffer. The rows come from the names (Take), or, where the race's
// texts allow, from the library's own lines (TakeLines), which the table
// copies into its rows without cutting them into names first.
//
//   std::unique_ptr<NameTable> table =
//       MakeNameTable(description, Format::kHtml, count, &out);
//   for (...) table->Take(row);  // or Add(name, translation)
//   table->WriteTo(out);
#ifndef QUILLMARCH_CLI_NAME_TABLE_H_
#define QUILLMARCH_CLI_NAME_TABLE_H_

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/byte_words.h"
#include "cli/name_rows.h"
#include "cli/output.h"
#include "cli/sheet_writers.h"
#include "quillmarch/attributes.h"
#include "quillmarch/plain_text.h"
#include "quillmarch/race.h"
#include "quillmarch/row_counter.h"
#include "quillmarch/tables.h"

namespace quillmarch::cli {

// What names a table of names: MakeNameTable's title and id, and the
// race's id; and the race, which must outlive the table.
struct NameTableTitle {
  std::string title;  // "Dragon names"
  std::string id;     // "dragon-names"
  std::string race_id;
  const RaceDescription* race = nullptr;
};

// Hands texts to a row being written at a pointer that has room for them.
// A row is mostly short texts, a name or a roll, of sizes known only as
// they come: those are copied in two words that overlap instead of by a
// call of memcpy, which took longer than the copy.
struct PutAt {
  char*& to;
  QUILLMARCH_INLINE void operator()(std::string_view text) const {
    const char* from = text.data();
    const std::size_t size = text.size();
    if (size > 16) {
      std::memcpy(to, from, size);
    } else if (size >= 8) {
      CopyEnds<std::uint64_t>(from, size);
    } else if (size >= 4) {
      CopyEnds<std::uint32_t>(from, size);
    } else if (size > 0) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
    to += size;
  }

 private:
  // The first and the last sizeof(Word) bytes, which cover `size`.
  template <typename Word>
  QUILLMARCH_INLINE void CopyEnds(const char* from, std::size_t size) const {
    Word first;
    Word last;
    std::memcpy(&first, from, sizeof(Word));
    std::memcpy(&last, from + size - sizeof(Word), sizeof(Word));
    std::memcpy(to, &first, sizeof(Word));
    std::memcpy(to + size - sizeof(Word), &last, sizeof(Word));
  }
};

// A text of a table's own, written into its rows as a few vectors of 16
// bytes: a row's fixed translation, most often, which would take a call
// of memcpy on every row.
class PaddedText {
 public:
  PaddedText() = default;
  explicit PaddedText(std::string_view text)
      : bytes_(std::string(text) + std::string(16, '\0')), size_(text.size()) {}

  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }

  // Writes the text at `to`, which has room for 16 bytes past it.
  QUILLMARCH_INLINE void Put(char*& to) const {
    for (std::size_t at = 0; at < size_; at += 16) {
      std::memcpy(to + at, bytes_.data() + at, 16);
    }
    to += size_;
  }

 private:
  std::string bytes_;  // the text and 16 bytes more
  std::size_t size_ = 0;
};

// Writes `text` at `to` as it is when `plain` finds nothing in it to
// escape, and otherwise as `escape` hands it out a run at a time. The text
// is copied first and looked at where it lands, in the row's room, whose
// padding lets `plain` (HoldsNoneOfPadded) read whole blocks.
template <typename Plain, typename Escape>
QUILLMARCH_INLINE void PutPlainOr(char*& to, std::string_view text, Plain plain,
                                  Escape escape) {
  std::memcpy(to, text.data(), text.size());
  if (plain(to, text.size())) {
    to += text.size();
    return;
  }
  escape(text, PutAt{to});
}

// How a table writes the names and translations of one race in one format,
// from what the texts and meanings of the race's tables hold of the bytes
// that `Set` escapes (plain_text.h). What goes between them
// (blanks, ", ", ". ", " = ") and capital letters hold none of them, so:
// a race whose texts hold none has names that need no look; one whose
// texts hold one such byte alone (an apostrophe, most often) has its names
// cut at that byte; any other is looked at 16 bytes at a time and escaped
// where it needs to be. A race's fixed translation is not looked at: a
// table escapes it once.
class TextPlan {
 public:
  // `escape` writes a text escaped, as PutPlainOr's does.
  template <typename Set, typename Escape>
  static TextPlan For(const RaceDescription& race, Escape escape) {
    std::string found;
    bool any = false;
    // The rolls of the pieces' tables, and those whose rows hold a byte.
    std::uint64_t rolls = 0;
    std::uint64_t holding = 0;
    const auto look = [&](std::string_view text) {
      for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (!kEscapedBytes<Set>[byte] && c != Set::kDoubled) {
          continue;
        }
        // A doubled byte is escaped by what stands beside it, a control
        // in more ways than one.
        any |= c == Set::kDoubled || byte < 0x20;
        if (found.find(c) == std::string::npos) found += c;
      }
    };
    for (const Shape& shape : race.shapes) {
      for (const Piece& piece : shape.pieces) {
        for (const RangeRow& row : piece.table->rows()) {
          const auto weight =
              static_cast<std::uint64_t>(row.high - row.low + 1);
          rolls += weight;
          if (!HoldsNone<Set>(row.text) || !HoldsNone<Set>(row.meaning)) {
            holding += weight;
          }
          look(row.text);
          look(row.meaning);
        }
      }
    }
    TextPlan plan;
    if (any || found.size() > 1) {
      plan.kind_ = Kind::kAny;
    } else if (found.size() == 1) {
      plan.kind_ = Kind::kOne;
      plan.byte_ = found[0];
      // Where a tenth of the rolls give it, most names of a few pieces
      // hold it.
      plan.often_ = holding * 10 > rolls;
      std::string reference(16 + kPlainPadding, '\0');
      char* to = reference.data();
      escape(found, PutAt{to});
      reference.resize(static_cast<std::size_t>(to - reference.data()));
      plan.reference_ = std::move(reference);
    }
    return plan;
  }

  // Writes `text`, one of the race's, at `to`.
  template <typename Set, typename Escape>
  QUILLMARCH_INLINE void Put(char*& to, std::string_view text,
                             Escape escape) const {
    switch (kind_) {
      case Kind::kPlain:
        return PutAt{to}(text);
      case Kind::kOne:
        // Most texts hold the byte nowhere: copied, and looked at where
        // they land, they are done.
        if (often_) return PutCutAt(to, text);
        std::memcpy(to, text.data(), text.size());
        if (HoldsNoByte(to, text.size())) {
          to += text.size();
          return;
        }
        return PutCutAt(to, text);
      case Kind::kAny:
        return PutPlainOr(to, text, HoldsNoneOfPadded<Set>, escape);
    }
  }

  // Whether the texts need no look at all; whether they hold one byte to
  // escape alone, byte(), whose escape is reference().
  bool plain() const { return kind_ == Kind::kPlain; }
  bool one() const { return kind_ == Kind::kOne; }
  char byte() const { return byte_; }
  std::string_view reference() const { return reference_; }

 private:
  enum class Kind { kPlain, kOne, kAny };

  // Whether the `size` bytes at `at`, readable kPlainPadding
  // bytes further, hold no byte_.
  bool HoldsNoByte(const char* at, std::size_t size) const {
#if defined(__SSE2__)
    const __m128i wanted = _mm_set1_epi8(byte_);
    for (;; at += 16, size -= 16) {
      const auto found = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(
          _mm_loadu_si128(reinterpret_cast<const __m128i*>(at)), wanted)));
      if (size <= 16) return (found & ((1u << size) - 1u)) == 0;
      if (found != 0) return false;
    }
#else
    return std::memchr(at, byte_, size) == nullptr;
#endif
  }

  void PutCutAt(char*& to, std::string_view text) const {
    const PutAt put{to};
    while (!text.empty()) {
      const void* found = std::memchr(text.data(), byte_, text.size());
      if (found == nullptr) break;
      const auto at = static_cast<std::size_t>(static_cast<const char*>(found) -
                                               text.data());
      put(text.substr(0, at));
      put(reference_);
      text.remove_prefix(at + 1);
    }
    put(text);
  }

  Kind kind_ = Kind::kPlain;
  char byte_ = 0;
  bool often_ = false;     // whether most names hold byte_
  std::string reference_;  // byte_ escaped
};

// The most bytes of a roll's number.
inline constexpr std::size_t kMostRollSize = RowCounter::kMostDigits;

// Takes the next name, the row of roll rows() + 1, in Take; its rolls are
// not shown. The names must be the race's own: what a table knows of the
// race's texts (MayEscape, the fixed translation) decides how it writes
// them.
class NameTable : public NameRowSink {
 public:
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  void Add(std::string_view name, std::string_view translation) {
    Take({.name = name, .translation = translation, .rolls = {}});
  }

  std::uint64_t rows() const { return rows_; }

  // Writes what of the document has not gone out yet to `out`: all of it,
  // or, for a table made with an output, the rows since the last block and
  // the document's end.
  void WriteTo(OutputBuffer& out);

  // The whole document as a file of --output, named by the table's id; for
  // a table made without an output.
  SheetFile Document() const;

  // The layout of the library's lines (name_lines.h) that TakeLines makes
  // rows of, or nullptr where the race's texts need more escapes than a
  // line's copy makes, and its rows must come by Take.
  const LineLayout* lines_layout() const { return lines_layout_; }

  // Takes each of `block`'s whole lines, in lines_layout(), as the next row.
  virtual void TakeLines(std::string_view block) = 0;

  // A layout of the library's lines in which each line is the table's
  // next row as it stands, numbered by the library, or nullptr: for a
  // table written as it fills, of a race whose texts need no escape in the
  // table's format, or one byte escaped alike in names and translations.
  // TakeRows passes such lines on as a batch of tsv does its lines, with
  // that byte, if any, escaped in one pass over each block.
  const LineLayout* rows_layout() const {
    return rows_layout_ ? &*rows_layout_ : nullptr;
  }

  // Takes `block`, whole lines in rows_layout(), as the next rows.
  void TakeRows(std::string_view block);

 protected:
  // With `out` and `rows`, the head goes to `out` before the first block
  // of rows, and there must be `rows` of them.
  NameTable(NameTableTitle title, std::optional<std::uint64_t> rows,
            OutputBuffer* out);

  const NameTableTitle& title() const { return title_; }

  // Where the next row, of at most `most` bytes, is to be written, with
  // kPlainPadding bytes after them that may be read: in the output itself
  // for a table written as it fills, which spares a copy of every row, and
  // otherwise (or for a row too large for it) in the table's buffer.
  char* Room(std::size_t most) {
    if (out_ != nullptr && most <= kMostRowInOutput) {
      if (!head_written_) [[unlikely]] {
        WriteHead();
      }
      row_in_output_ = true;
      return out_->Reserve(most + kPlainPadding);
    }
    row_in_output_ = false;
    if (capacity_ - size_ < most + kPlainPadding) MakeRoom(most);
    return buffer_.get() + size_;
  }
  // The row written up to `end`.
  void Wrote(const char* end) {
    ++rows_;
    if (row_in_output_) return out_->Commit(end);
    size_ = static_cast<std::size_t>(end - buffer_.get());
    if (out_ != nullptr) Stream();
  }
  // The roll of the row being written.
  std::string_view NextRoll() { return roll_.Next(); }

  // Lets TakeLines take the library's lines when the race's names need no
  // escape, or one byte alone escaped, in the plans `name` and
  // `translation` (nullptr for a race with a fixed translation, which the
  // line leaves out and the row writes escaped once). A row adds at most
  // `around` bytes to its line's texts. Where the name and the translation
  // are escaped alike, the lines hold `between`, if given, between them,
  // in place of the tab that Row::Between replaces.
  void TakeLinesWhere(const TextPlan& name, const TextPlan* translation,
                      std::size_t around, std::string_view between = {});

  // Lets TakeRows take lines in `layout` when the table is written as it
  // fills and the race's texts need no escape in the plans `name` and
  // `translation` (nullptr for a race with a fixed translation, which the
  // layout must hold escaped), or one byte alone that the layout's own
  // texts do not hold, escaped alike in both. `first` goes before the
  // first row; each line ends in `separator`, which the last row's leaves
  // out. The layout's texts must outlive the table.
  void TakeRowsWhere(const TextPlan& name, const TextPlan* translation,
                     const LineLayout& layout, std::string_view first = {},
                     std::string_view separator = {});

  // TakeLines's rows, by `row`: Start(to, roll, first) writes the row up to
  // the name, Between(to) what stands where the line's tab stands, between
  // the name and the translation, End(to, roll) the rest for the newline;
  // each may store 16 bytes past what it writes. A line is copied into its
  // row 32 bytes at a time, and looked at only for its tab, its newline and
  // the byte to escape: most names end within their first 32 bytes, so a
  // row's copy is the name's 32 bytes, the translation's, and the row's
  // own texts.
  template <typename Row>
  void CopyLines(std::string_view block, const Row& row) {
    if (escaping_) {
      CopyLinesWith<true>(block, row);
    } else {
      CopyLinesWith<false>(block, row);
    }
  }

  // Whether `translation` is the race's fixed one, whose escaped form a
  // table makes once. A race with one gives every name that one, so its
  // size tells, without comparing the bytes of every row.
  bool IsFixed(std::string_view translation) const {
    return !fixed_.empty() && translation.size() == fixed_.size();
  }

 private:
  // The document before the rows and after them, for a table of `rows`.
  virtual std::string Head(std::uint64_t rows) const = 0;
  virtual std::string Tail(std::uint64_t rows) const = 0;
  virtual std::string_view Extension() const = 0;

  void MakeRoom(std::size_t most);

  // Writes at `to` a byte `c` of a line below a blank, other than its
  // newline: its tab turns `part` to the translation.
  template <typename Row>
  QUILLMARCH_INLINE static void PutStop(char*& to, char c, int& part,
                                        const Row& row) {
    if (c == '\t' && part == 0) {
      row.Between(to);
      part = 1;
      return;
    }
    *to++ = c;
  }

  template <bool kEscape, typename Row>
  void CopyLinesWith(std::string_view block, const Row& row);
  // TakeRows's whole rows, with their byte escaped.
  void PutEscapedRows(std::string_view rows);
  // The row of a line that the copy 32 bytes at a time would take past the
  // block's end, or past the room it has: `line` with its newline, a byte
  // at a time.
  template <bool kEscape, typename Row>
  void CopyLineSafely(std::string_view line, const Row& row);
  // The rows in the buffer, which is there once the first row is.
  std::string_view Rows() const {
    return size_ == 0 ? std::string_view()
                      : std::string_view(buffer_.get(), size_);
  }
  // The head, when it has not gone out yet, then the rows in the buffer.
  void Stream();
  void WriteHead();

  // The largest row written in the output's own buffer.
  static constexpr std::size_t kMostRowInOutput =
      OutputBuffer::kCapacity / 4 - kPlainPadding;

  NameTableTitle title_;
  std::string_view fixed_;
  std::optional<std::uint64_t> known_rows_;
  OutputBuffer* out_;
  bool head_written_ = false;
  bool row_in_output_ = false;  // whether the row of Room is in out_
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::uint64_t rows_ = 0;
  RowCounter roll_;

  // What TakeLines escapes: a byte, if any, and its escape in a name and
  // in a translation, each padded to 8 bytes, of size 0 where that part
  // keeps the byte as it is; and for each part a mask of the bits of a
  // window that are looked at for the byte, all or none.
  struct Reference {
    char bytes[8] = {};
    std::size_t size = 0;
  };
  const LineLayout* lines_layout_ = nullptr;
  LineLayout own_layout_;
  // TakeRows's layout, what goes before its first row and what ends every
  // row but the last; and whether a row has gone out, its end held back.
  std::optional<LineLayout> rows_layout_;
  std::string_view first_ = {};
  std::string_view separator_ = {};
  bool row_held_ = false;
  // The byte TakeRows escapes, if any, and its escape.
  char rows_byte_ = 0;
  std::string rows_reference_;
  bool escaping_ = false;
  char escaped_byte_ = 0;
  Reference references_[2];
  std::uint32_t escaped_in_[2] = {};
  // Bytes a row adds around its texts, and the most one byte of the texts
  // becomes.
  std::size_t around_ = 0;
  std::size_t growth_ = 1;
};

// The lines 32 bytes at a time take rows of at most this many bytes of
// texts; longer ones, and those at a block's end, a byte at a time.
inline constexpr std::size_t kMostQuickLine = 1024;

template <bool kEscape, typename Row>
void NameTable::CopyLinesWith(std::string_view block, const Row& row) {
  using namespace byte_words;
  constexpr std::size_t kWindow = 2 * kWidth;
  const char* const from = block.data();
  const std::size_t size = block.size();
  // The most a row takes here: its texts' bytes up to the end of the
  // window after its last, each escaped, and the row's own.
  const std::size_t most = around_ + growth_ * (kMostQuickLine + 3 * kWindow);
  // The escape's members as locals: the stores into the rows, of chars,
  // may alias any member, which would be read again after each.
  const Bytes blank = All(' ');
  const Bytes escaped = All(escaped_byte_);
  const std::uint32_t escaped_in[2] = {escaped_in_[0], escaped_in_[1]};
  const Reference references[2] = {references_[0], references_[1]};
  const auto window_mask = [](Bytes low, Bytes high) {
    return MaskOf(low) | MaskOf(high) << kWidth;
  };
  std::size_t at = 0;
  while (at < size) {
    const std::size_t line = at;
    // A window at `at` reads up to two windows on (an escape's copy of the
    // rest of the window reads one window from after the escape): windows
    // start before `windows_end`.
    const std::size_t windows_end =
        size < 2 * kWindow
            ? 0
            : std::min(size - 2 * kWindow, line + kMostQuickLine) + 1;
    char* to = Room(most);
    roll_.Next();
    row.Start(to, roll_, rows_ == 0);
    int part = 0;  // the name's, then the translation's
    for (;;) {
      if (at >= windows_end) [[unlikely]] {
        const void* const end = std::memchr(from + line, '\n', size - line);
        at = end == nullptr ? size
                            : static_cast<std::size_t>(
                                  static_cast<const char*>(end) - from) +
                                  1;
        CopyLineSafely<kEscape>(block.substr(line, at - line), row);
        break;
      }
      const Bytes low = Load(from + at);
      const Bytes high = Load(from + at + kWidth);
      Store(to, low);
      Store(to + kWidth, high);
      const std::uint32_t stops = window_mask(low < blank, high < blank);
      std::uint32_t escapes = 0;
      if constexpr (kEscape) {
        escapes =
            window_mask(low == escaped, high == escaped) & escaped_in[part];
      }
      if ((stops | escapes) == 0) {
        at += kWindow;
        to += kWindow;
        continue;
      }
      // The window's bytes from `at` on stand at `to`.
      const std::size_t window = at;
      if constexpr (kEscape) {
        // Those before the first stop (all, with no stop), each followed
        // by the rest of the window copied again after its escape.
        escapes &= (stops & -stops) - 1;
        const Reference& reference = references[part];
        for (; escapes != 0; escapes &= escapes - 1) {
          const std::size_t escape =
              window + static_cast<std::size_t>(std::countr_zero(escapes));
          to += escape - at;
          std::memcpy(to, reference.bytes, sizeof reference.bytes);
          to += reference.size;
          at = escape + 1;
          Store(to, Load(from + at));
          Store(to + kWidth, Load(from + at + kWidth));
        }
      }
      if (stops == 0) {
        to += window + kWindow - at;
        at = window + kWindow;
        continue;
      }
      const std::size_t stop =
          window + static_cast<std::size_t>(std::countr_zero(stops));
      to += stop - at;
      at = stop + 1;
      if (from[stop] == '\n') {
        row.End(to, roll_);
        Wrote(to);
        break;
      }
      PutStop(to, from[stop], part, row);
    }
  }
}

template <bool kEscape, typename Row>
void NameTable::CopyLineSafely(std::string_view line, const Row& row) {
  char* to = Room(around_ + growth_ * line.size());
  row.Start(to, roll_, rows_ == 0);
  int part = 0;
  for (const char c : line) {
    if (c == '\n') break;
    if (static_cast<unsigned char>(c) < ' ') {
      PutStop(to, c, part, row);
    } else if (kEscape && c == escaped_byte_ && escaped_in_[part] != 0) {
      const Reference& reference = references_[part];
      std::memcpy(to, reference.bytes, sizeof reference.bytes);
      to += reference.size;
    } else {
      *to++ = c;
    }
  }
  row.End(to, roll_);
  Wrote(to);
}

// A table's Row for CopyLines whose roll comes first: `Texts` holds
// kStart, before the roll, kAfterRoll, kBetween, between the name and the
// translation, and kEnd; `fixed` a fixed translation after kBetween, or
// nothing.
template <typename Texts>
struct RollFirstRow {
  static constexpr std::size_t kAround =
      Texts::kStart.size() + kMostRollSize + Texts::kAfterRoll.size() +
      Texts::kBetween.size() + Texts::kEnd.size();

  const PaddedText& fixed;

  QUILLMARCH_INLINE void Start(char*& to, const RowCounter& roll, bool) const {
    PutAt{to}(Texts::kStart);
    roll.PutLast(to);
    PutAt{to}(Texts::kAfterRoll);
  }
  QUILLMARCH_INLINE void Between(char*& to) const {
    PutAt{to}(Texts::kBetween);
  }
  QUILLMARCH_INLINE void End(char*& to, const RowCounter&) const {
    fixed.Put(to);
    PutAt{to}(Texts::kEnd);
  }
};

// A table of `race`'s names in `format` (one that IsTableFormat). With
// `out` and `rows`, the number of names to come, it is written to `out` as
// it fills; otherwise it is kept until WriteTo or Document.
std::unique_ptr<NameTable> MakeNameTable(const RaceDescription& race,
                                         Format format,
                                         std::optional<std::uint64_t> rows,
                                         OutputBuffer* out);

// The tables of each format, in the files of their formats' writers.
std::unique_ptr<NameTable> FoundryNameTable(NameTableTitle title,
                                            std::optional<std::uint64_t> rows,
                                            OutputBuffer* out);
std::unique_ptr<NameTable> ObsidianNameTable(NameTableTitle title,
                                             std::optional<std::uint64_t> rows,
                                             OutputBuffer* out);
std::unique_ptr<NameTable> HtmlNameTable(NameTableTitle title,
                                         std::optional<std::uint64_t> rows,
                                         OutputBuffer* out);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_NAME_TABLE_H_
