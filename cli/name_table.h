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
//   for (...) table->Add(name, translation);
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

#include "cli/output.h"
#include "cli/sheet_writers.h"
#include "quillmarch/race.h"

namespace quillmarch::cli {

// What names a table of names: MakeNameTable's title and id, and the
// race's id.
struct NameTableTitle {
  std::string title;  // "Dragon names"
  std::string id;     // "dragon-names"
  std::string race_id;
};

class NameTable {
 public:
  virtual ~NameTable() = default;
  NameTable(const NameTable&) = delete;
  NameTable& operator=(const NameTable&) = delete;

  // The next name, the row of roll rows() + 1.
  virtual void Add(std::string_view name, std::string_view translation) = 0;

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

  // Where a row of at most `most` bytes is to be written.
  char* Room(std::size_t most) {
    if (capacity_ - size_ < most) MakeRoom(most);
    return buffer_.get() + size_;
  }
  // The row written up to `end`.
  void Wrote(const char* end) {
    size_ = static_cast<std::size_t>(end - buffer_.get());
    ++rows_;
  }

 private:
  // The document before the rows and after them, for a table of `rows`.
  virtual std::string Head(std::uint64_t rows) const = 0;
  virtual std::string Tail(std::uint64_t rows) const = 0;
  virtual std::string_view Extension() const = 0;

  void MakeRoom(std::size_t most);
  // The head, when it has not gone out yet, then the rows in the buffer.
  void Stream();

  NameTableTitle title_;
  std::optional<std::uint64_t> known_rows_;
  OutputBuffer* out_;
  bool head_written_ = false;
  std::unique_ptr<char[]> buffer_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
  std::uint64_t rows_ = 0;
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

// Hands texts to a row being written at a pointer that has room for them.
struct PutAt {
  char*& to;
  void operator()(std::string_view text) const {
    std::memcpy(to, text.data(), text.size());
    to += text.size();
  }
};

// Writes roll `roll` in decimal at `to`; returns the end.
char* WriteRoll(char* to, std::uint64_t roll);

// The most bytes of a roll's number.
inline constexpr std::size_t kMostRollSize = 20;

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_NAME_TABLE_H_
