// A batch's names as the one table of a table format (--format foundry,
// obsidian or html), written a row at a time as the names come instead of
// kept until the batch ends. The document's head holds the number of rows
// (the die, and for some formats more), so the rows wait in a buffer of the
// table's own until it is known; when it is known before the first row
// (every batch but a unique one that may give up), and the table goes to
// the output, the head goes first and the rows straight after it, a block
// at a time.
//
//   std::unique_ptr<NameTable> table =
//       MakeNameTable(description, Format::kHtml, count, &out);
//   for (...) table->Take(row);  // or Add(name, translation)
//   table->WriteTo(out);
#ifndef QUILLMARCH_CLI_NAME_TABLE_H_
#define QUILLMARCH_CLI_NAME_TABLE_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "cli/name_rows.h"
#include "cli/output.h"
#include "cli/sheet_writers.h"
#include "quillmarch/attributes.h"
#include "quillmarch/plain_text.h"
#include "quillmarch/race.h"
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
inline constexpr std::size_t kMostRollSize = 20;

// The rolls of the rows one after another, "1", "2", ..., each the last
// plus one in decimal.
class RollCounter {
 public:
  std::string_view Next() {
    std::size_t i = kMostRollSize;
    while (i > first_ && digits_[i - 1] == '9') digits_[--i] = '0';
    if (i == first_) {
      digits_[--first_] = '1';
    } else {
      ++digits_[i - 1];
    }
    return {digits_ + first_, kMostRollSize - first_};
  }

 private:
  char digits_[kMostRollSize] = {};
  std::size_t first_ = kMostRollSize;
};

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

 protected:
  // With `out` and `rows`, the head goes to `out` before the first block
  // of rows, and there must be `rows` of them.
  NameTable(NameTableTitle title, std::optional<std::uint64_t> rows,
            OutputBuffer* out);

  const NameTableTitle& title() const { return title_; }

  // Where the next row, of at most `most` bytes, is to be written, with
  // kPlainPadding bytes after them that may be read.
  char* Room(std::size_t most) {
    if (capacity_ - size_ < most + kPlainPadding) MakeRoom(most);
    return buffer_.get() + size_;
  }
  // The row written up to `end`.
  void Wrote(const char* end) {
    size_ = static_cast<std::size_t>(end - buffer_.get());
    ++rows_;
  }
  // The roll of the row being written.
  std::string_view NextRoll() { return roll_.Next(); }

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
  // The rows in the buffer, which is there once the first row is.
  std::string_view Rows() const {
    return size_ == 0 ? std::string_view()
                      : std::string_view(buffer_.get(), size_);
  }
  // The head, when it has not gone out yet, then the rows in the buffer.
  void Stream();

  NameTableTitle title_;
  std::string_view fixed_;
  std::optional<std::uint64_t> known_rows_;
  OutputBuffer* out_;
  bool head_written_ = false;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::uint64_t rows_ = 0;
  RollCounter roll_;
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
