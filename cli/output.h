// The tool's output: names in one of five line formats, gathered in one
// large buffer and written in big blocks, or in one of the formats that
// hold a whole batch as one table.
#ifndef QUILLMARCH_CLI_OUTPUT_H_
#define QUILLMARCH_CLI_OUTPUT_H_

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "quillmarch/generation.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/recording_source.h"

namespace quillmarch::cli {

enum class Format {
  kText,  // "Name: (Translation - translation)." as the desktop copies it
  kName,  // the name alone
  kTsv,   // name, a tab, translation
  kJson,  // JSON Lines: {"race":"dragon","name":"...","translation":"..."}
  kCsv,   // RFC 4180 records race,name,translation after a header record
  // The batch as one table, written once every name is made (dice_sheet.h).
  kFoundry,   // a Foundry VTT RollTable
  kObsidian,  // an Obsidian Dice Roller lookup table
  kHtml,      // a page to print
};

// Whether a batch in `format` is one table rather than a line a name.
constexpr bool IsTableFormat(Format format) {
  return format == Format::kFoundry || format == Format::kObsidian ||
         format == Format::kHtml;
}

// Gathers output and writes it to a FILE in blocks of kCapacity bytes.
// After the first failed write it drops everything; failed() and error()
// tell what happened, and the caller decides how to end.
class OutputBuffer {
 public:
  static constexpr std::size_t kCapacity = 64 * 1024;

  explicit OutputBuffer(std::FILE* out)
      : out_(out), data_(new char[kCapacity]) {}
  OutputBuffer(const OutputBuffer&) = delete;
  OutputBuffer& operator=(const OutputBuffer&) = delete;

  void Append(std::string_view s) {
    // An empty view may point at nothing, which memcpy may not be given.
    if (s.empty()) return;
    if (s.size() > kCapacity - size_) {
      AppendSlow(s);
      return;
    }
    std::memcpy(data_.get() + size_, s.data(), s.size());
    size_ += s.size();
  }
  void Put(char c) {
    if (size_ == kCapacity) Drain();
    data_[size_++] = c;
  }

  // Room for up to `size` bytes (at most kCapacity) written in place: they
  // go at the pointer returned, and Commit(end) takes those written up to
  // `end`.
  char* Reserve(std::size_t size) {
    if (size > kCapacity - size_) Drain();
    return data_.get() + size_;
  }
  void Commit(const char* end) {
    size_ = static_cast<std::size_t>(end - data_.get());
  }

  // Writes everything gathered so far and flushes the FILE. False when any
  // write has failed.
  bool Flush();

  bool failed() const { return error_ != 0; }
  // The errno of the first failed write, 0 while none failed.
  int error() const { return error_; }

 private:
  void AppendSlow(std::string_view s);
  void Drain();
  void Write(const char* data, std::size_t size);

  std::FILE* out_;
  std::unique_ptr<char[]> data_;
  std::size_t size_ = 0;
  int error_ = 0;
};

// Hands the library's blocks of lines to an output buffer; stops the batch
// once the buffer has failed.
class OutputSink : public LineSink {
 public:
  explicit OutputSink(OutputBuffer& out) : out_(out) {}
  bool Write(std::string_view block) override {
    out_.Append(block);
    return !out_.failed();
  }

 private:
  OutputBuffer& out_;
};

// Whether the library's batch lines can be laid out as `format`'s lines:
// csv quotes a field by what it holds, and the table formats are no lines.
constexpr bool HasBatchLayout(Format format) {
  return format == Format::kText || format == Format::kName ||
         format == Format::kTsv || format == Format::kJson;
}

// The layout of the library's batch lines that writes `format` (one that
// HasBatchLayout) as AppendName does, for names of the race `race_id`,
// with their rolls when `show_rolls`. Holds the texts the layout points at.
class BatchLayout {
 public:
  BatchLayout(Format format, std::string_view race_id, bool show_rolls);
  BatchLayout(const BatchLayout&) = delete;
  BatchLayout& operator=(const BatchLayout&) = delete;

  const LineLayout& layout() const { return layout_; }

 private:
  std::string json_start_;
  LineLayout layout_;
};

// Appends what comes before the names in `format`: csv's header record
// (with a rolls field when `rolls`), nothing in the other line formats.
void AppendHeader(OutputBuffer& out, Format format, bool rolls);

// Appends one name as one line in line format `format`, newline included.
void AppendName(OutputBuffer& out, Format format, std::string_view race_id,
                const GeneratedName& name);

// The same with the rolls that built the name, in a form --rolls takes:
//   text, name  the line ends in " [d20 20, d100 3, d100 16]"
//   tsv         a third column, "20,3,16"
//   json        the key "rolls": [{"die":20,"roll":20}, ...]
//   csv         a fourth field, "20 3 16"
void AppendName(OutputBuffer& out, Format format, std::string_view race_id,
                const GeneratedName& name, std::span<const DieRoll> rolls);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_OUTPUT_H_
