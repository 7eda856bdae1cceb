#include "cli/name_table.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "cli/byte_words.h"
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
    const bool fixed = !this->title().race->fixed_translation.empty();
    TakeLinesWhere(plan_, fixed ? nullptr : &plan_,
                   Row::kAround + line_end_.size(), kCell);
    // The library numbers the rows, and a fixed translation is the rows'
    // own cell.
    if (fixed) row_end_ = std::string(kCell) + fixed_;
    row_end_ += "</td></tr>";
    TakeRowsWhere(plan_, fixed ? nullptr : &plan_,
                  {.start = RowTexts::kStart,
                   .translation = !fixed,
                   .between = kCell,
                   .end = row_end_,
                   .number = LineNumber::kAfterStart,
                   .number_text = RowTexts::kAfterRoll});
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
  std::string row_end_;  // what a row of TakeRows ends in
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

void NameTable::TakeRowsWhere(const TextPlan& name, const TextPlan* translation,
                              const LineLayout& layout, std::string_view first,
                              std::string_view separator) {
  const auto usable = [](const TextPlan& plan) {
    return plan.plain() || plan.one();
  };
  if (out_ == nullptr || !usable(name) ||
      (translation != nullptr && !usable(*translation))) {
    return;
  }
  // Names and translations that escape one byte alike, which the row's
  // own texts do not hold, have it escaped wherever it stands.
  const TextPlan* escaping =
      translation != nullptr && translation->one() ? translation : &name;
  if (escaping->one()) {
    const char byte = escaping->byte();
    if (!name.one() || name.byte() != byte ||
        (translation != nullptr &&
         (!translation->one() || escaping->reference() != name.reference()))) {
      return;
    }
    for (const std::string_view text :
         {layout.start, layout.between, layout.after, layout.end,
          layout.number_text, layout.number_again, first, separator}) {
      if (text.find(byte) != std::string_view::npos) return;
    }
    rows_byte_ = byte;
    rows_reference_ = escaping->reference();
  }
  rows_layout_ = layout;
  first_ = first;
  separator_ = separator;
}

void NameTable::PutEscapedRows(std::string_view rows) {
  using namespace byte_words;
  // A part of the rows at a time, so that its room in the output, each
  // byte escaped, fits the output's buffer.
  constexpr std::size_t kPart = 4096;
  const std::string_view escape = rows_reference_;
  const char* from = rows.data();
  const char* const end = from + rows.size();
  const Bytes byte = All(rows_byte_);
  // The escape, padded to a vector: written with one store.
  char reference[kWidth] = {};
  std::memcpy(reference, escape.data(), std::min(escape.size(), kWidth));
  const auto put_escape = [&](char*& to) {
    if (escape.size() <= kWidth) {
      std::memcpy(to, reference, kWidth);
    } else {
      std::memcpy(to, escape.data(), escape.size());
    }
    to += escape.size();
  };
  while (from < end) {
    const char* const part_end =
        from +
        std::min<std::size_t>(kPart, static_cast<std::size_t>(end - from));
    char* to = out_->Reserve(kPart * std::max<std::size_t>(1, escape.size()) +
                             4 * kWidth);
    // Windows of two vectors wholly within the rows, then the last few
    // bytes one at a time. After an escape the rest of its window is
    // copied again.
    while (part_end - from >= static_cast<std::ptrdiff_t>(2 * kWidth)) {
      const Bytes low = Load(from);
      const Bytes high = Load(from + kWidth);
      Store(to, low);
      Store(to + kWidth, high);
      const unsigned found = MaskOf(low == byte) | MaskOf(high == byte) << 16;
      if (found == 0) {
        from += 2 * kWidth;
        to += 2 * kWidth;
        continue;
      }
      const auto first = static_cast<std::size_t>(std::countr_zero(found));
      from += first + 1;
      to += first;
      put_escape(to);
    }
    for (; from < part_end; ++from) {
      if (*from == rows_byte_) {
        put_escape(to);
      } else {
        *to++ = *from;
      }
    }
    out_->Commit(to);
  }
}

void NameTable::TakeRows(std::string_view block) {
  if (block.empty()) return;
  if (!head_written_) {
    WriteHead();
    out_->Append(first_);
  }
  // The separator that ends the block's last row goes out before the next
  // block's first, and never after the table's last row.
  if (row_held_) out_->Append(separator_);
  const std::string_view rows =
      block.substr(0, block.size() - separator_.size());
  if (rows_byte_ != 0) {
    PutEscapedRows(rows);
  } else {
    out_->Append(rows);
  }
  row_held_ = true;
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
