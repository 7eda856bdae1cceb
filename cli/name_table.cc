#include "cli/name_table.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "quillmarch/dice_sheet.h"
#include "quillmarch/sheet_html.h"

namespace quillmarch::cli {
namespace {

// The page to print: the library's, a row at a time.
class HtmlTable final : public NameTable {
 public:
  HtmlTable(NameTableTitle title, std::optional<std::uint64_t> rows,
            OutputBuffer* out)
      : NameTable(std::move(title), rows, out),
        plan_(TextPlan::For<HtmlEscapes>(*this->title().race, Escape)),
        fixed_(HtmlEscaped(this->title().race->fixed_translation)),
        line_end_(this->title().race->fixed_translation.empty()
                      ? std::string()
                      : std::string(kCell) + fixed_) {
    TakeLinesWhere(
        plan_, this->title().race->fixed_translation.empty() ? &plan_ : nullptr,
        Row::kAround + line_end_.size(), kCell);
  }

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

  void TakeLines(std::string_view block) override {
    CopyLines(block, Row{line_end_});
  }

 private:
  static constexpr std::string_view kCell = "</td><td>";

  // PutHtmlNameRow's row about a line's texts.
  struct RowTexts {
    static constexpr std::string_view kStart = "<tr><td class=\"roll\">";
    static constexpr std::string_view kAfterRoll = kCell;
    static constexpr std::string_view kBetween = kCell;
    static constexpr std::string_view kEnd = "</td></tr>\n";
  };
  using Row = RollFirstRow<RowTexts>;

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
  // What a line of the name alone ends in: the fixed translation's cell.
  PaddedText line_end_;
};

}  // namespace

NameTable::NameTable(NameTableTitle title, std::optional<std::uint64_t> rows,
                     OutputBuffer* out)
    : title_(std::move(title)),
      fixed_(title_.race->fixed_translation),
      known_rows_(rows),
      out_(rows ? out : nullptr) {}

void NameTable::MakeRoom(std::size_t most) {
  most += kPlainPadding;
  if (capacity_ - size_ >= most) return;
  // Kept rows double the buffer as they grow; a streamed row too large for
  // the output has a buffer of its own size.
  const std::size_t capacity =
      std::max({2 * capacity_, size_ + most, std::size_t{4096}});
  std::unique_ptr<char[]> grown(new char[capacity]);
  if (size_ != 0) std::memcpy(grown.get(), buffer_.get(), size_);
  buffer_ = std::move(grown);
  capacity_ = capacity;
}

void NameTable::TakeLinesWhere(const TextPlan& name,
                               const TextPlan* translation, std::size_t around,
                               std::string_view between) {
  const auto copied = [](const TextPlan& plan) {
    return plan.plain() || plan.one();
  };
  if (!copied(name) || (translation != nullptr && !copied(*translation))) {
    return;
  }
  // A byte of the name's texts is one of the translation's too, so both
  // escape the same byte, if any; should they not, the rows stay with Take.
  if (name.one() && translation != nullptr && translation->one() &&
      name.byte() != translation->byte()) {
    return;
  }
  const auto escaping = [this](const TextPlan& plan, int part) {
    if (!plan.one()) return;
    escaping_ = true;
    escaped_byte_ = plan.byte();
    const std::string_view reference = plan.reference();
    Reference& to = references_[part];
    if (reference.size() > sizeof to.bytes) {
      throw std::logic_error("an escape longer than a row's copy of it");
    }
    std::memcpy(to.bytes, reference.data(), reference.size());
    to.size = reference.size();
    escaped_in_[part] = ~std::uint32_t{0};
    growth_ = std::max(growth_, to.size);
  };
  escaping(name, 0);
  if (translation != nullptr) escaping(*translation, 1);
  around_ = around;
  // A fixed translation is the row's own: the line holds the name alone.
  // Where the name and the translation are escaped alike, the line holds
  // what stands between them in the row, and has no tab to stop at.
  static constexpr LineLayout kNameAlone{};
  if (translation == nullptr) {
    lines_layout_ = &kNameAlone;
  } else if (!between.empty() && escaped_in_[0] == escaped_in_[1] &&
             references_[0].size == references_[1].size &&
             std::memcmp(references_[0].bytes, references_[1].bytes, 8) == 0) {
    own_layout_ = {.translation = true, .between = between};
    lines_layout_ = &own_layout_;
  } else {
    lines_layout_ = &kRowLines;
  }
}

void NameTable::WriteHead() {
  out_->Append(Head(*known_rows_));
  head_written_ = true;
}

void NameTable::Stream() {
  if (!head_written_) WriteHead();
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
