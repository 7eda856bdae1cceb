#include "cli/name_table.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "quillmarch/dice_sheet.h"
#include "quillmarch/sheet_html.h"

namespace quillmarch::cli {
namespace {

// Rows go out in blocks of this many bytes: large enough that the output
// writes them without a copy, small enough to stay in the caches.
constexpr std::size_t kBlock = 64 * 1024;
static_assert(kBlock >= OutputBuffer::kCapacity / 2);

// The page to print: the library's, a row at a time.
class HtmlTable final : public NameTable {
 public:
  HtmlTable(NameTableTitle title, std::optional<std::uint64_t> rows,
            OutputBuffer* out)
      : NameTable(std::move(title), rows, out),
        plan_(TextPlan::For<HtmlEscapes>(*this->title().race, Escape)),
        fixed_(HtmlEscaped(this->title().race->fixed_translation)) {}

  void Take(const NameRow& row) override {
    const std::string_view name = row.name;
    const std::string_view translation = row.translation;
    // A byte becomes at most "&quot;".
    char* to =
        Room(64 + kMostRollSize + 6 * (name.size() + translation.size()));
    PutHtmlNameRow(
        NextRoll(), PutAt{to},
        [&] { plan_.Put<HtmlEscapes>(to, name, Escape); },
        [&] {
          if (IsFixed(translation)) return PutAt{to}(fixed_);
          plan_.Put<HtmlEscapes>(to, translation, Escape);
        });
    Wrote(to);
  }

 private:
  std::string Head(std::uint64_t rows) const override {
    return HtmlNamesHead(title().title, title().id, rows);
  }
  std::string Tail(std::uint64_t) const override {
    return std::string(kHtmlNamesTail);
  }
  std::string_view Extension() const override { return ".html"; }

  static void Escape(std::string_view text, PutAt at) {
    PutHtmlEscaped(text, at);
  }

  TextPlan plan_;
  std::string fixed_;  // the race's fixed translation, escaped
};

}  // namespace

NameTable::NameTable(NameTableTitle title, std::optional<std::uint64_t> rows,
                     OutputBuffer* out)
    : title_(std::move(title)),
      fixed_(title_.race->fixed_translation),
      known_rows_(rows),
      out_(rows ? out : nullptr) {}

void NameTable::MakeRoom(std::size_t most) {
  if (out_ != nullptr && size_ != 0) Stream();
  if (capacity_ - size_ >= most) return;
  // Kept rows double the buffer as they grow; streamed ones reuse a block.
  const std::size_t capacity =
      std::max({out_ != nullptr ? kBlock : 2 * capacity_, size_ + most,
                std::size_t{4096}});
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (size_ != 0) std::memcpy(grown.get(), buffer_.get(), size_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void NameTable::Stream() {
  if (!head_written_) {
    out_->Append(Head(*known_rows_));
    head_written_ = true;
  }
  if (size_ != 0) out_->Append(Rows());
  size_ = 0;
}

void NameTable::WriteTo(OutputBuffer& out) {
  if (out_ != nullptr) {
    Stream();
    out.Append(Tail(*known_rows_));
    return;
  }
  out.Append(Head(rows_));
  if (size_ != 0) out.Append(Rows());
  out.Append(Tail(rows_));
}

SheetFile NameTable::Document() const {
  if (out_ != nullptr) {
    throw std::logic_error("a table written as it fills has no document");
  }
  std::string text = Head(rows_);
  text += Rows();
  text += Tail(rows_);
  std::string name = title_.id;
  name += Extension();
  return {std::move(name), std::move(text)};
}

std::unique_ptr<NameTable> MakeNameTable(const RaceDescription& race,
                                         Format format,
                                         std::optional<std::uint64_t> rows,
                                         OutputBuffer* out) {
  // The title and id of a table of no names are those of any.
  SheetTable empty = quillmarch::MakeNameTable(race, {});
  NameTableTitle title{std::move(empty.title), std::move(empty.id),
                       std::string(race.id), &race};
  switch (format) {
    case Format::kFoundry:
      return FoundryNameTable(std::move(title), rows, out);
    case Format::kObsidian:
      return ObsidianNameTable(std::move(title), rows, out);
    case Format::kHtml:
      return HtmlNameTable(std::move(title), rows, out);
    default:
      throw std::invalid_argument("a line format has no table of names");
  }
}

std::unique_ptr<NameTable> HtmlNameTable(NameTableTitle title,
                                         std::optional<std::uint64_t> rows,
                                         OutputBuffer* out) {
  return std::make_unique<HtmlTable>(std::move(title), rows, out);
}

}  // namespace quillmarch::cli
