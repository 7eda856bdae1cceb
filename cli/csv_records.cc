#include "cli/csv_records.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "cli/byte_words.h"
#include "cli/sheet_writers.h"
#include "quillmarch/attributes.h"

namespace quillmarch::cli {

CsvRows::CsvRows(OutputBuffer& out, std::string_view race_id, bool rolls)
    : out_(out), race_field_(CsvField(race_id) + ','), rolls_(rolls) {
  if (race_field_.size() <= byte_words::kWidth) {
    std::memcpy(&race_vector_, race_field_.data(), race_field_.size());
  }
}

namespace {

// `field` as CsvField gives it, appended.
void AppendCsvField(OutputBuffer& out, std::string_view field) {
  PutCsvField(field, [&out](std::string_view run) { out.Append(run); });
}

// Copies `size` bytes from `from` to `at`, where there is room for 16
// bytes more, each vector of the bytes made `change`.
template <typename Change>
void CopyVectors(char* at, const char* from, std::size_t size, Change change) {
  using namespace byte_words;
  if (size >= kWidth) {
    // The last vector overlaps those before.
    for (std::size_t i = 0; i + kWidth < size; i += kWidth) {
      Store(at + i, change(Load(from + i)));
    }
    Store(at + size - kWidth, change(Load(from + size - kWidth)));
  } else if (size >= 8) {
    // Two overlapping halves, and the rest of the way the same in smaller
    // steps.
    Bytes bytes;
    std::memcpy(&bytes, from, 8);
    std::memcpy(reinterpret_cast<char*>(&bytes) + 8, from + size - 8, 8);
    bytes = change(bytes);
    std::memcpy(at, &bytes, 8);
    std::memcpy(at + size - 8, reinterpret_cast<const char*>(&bytes) + 8, 8);
  } else {
    Bytes bytes = LoadSome(from, size, ' ');
    bytes = change(bytes);
    const char* const changed = reinterpret_cast<const char*>(&bytes);
    if (size >= 4) {
      std::memcpy(at, changed, 4);
      std::memcpy(at + size - 4, changed + 4, 4);
    } else {
      for (std::size_t i = 0; i < size; ++i) at[i] = changed[i];
    }
  }
}

// Writes `text` at `at`, where there is room for 16 bytes more, and
// returns its end.
char* PutText(char* at, std::string_view text) {
  CopyVectors(at, text.data(), text.size(),
              [](byte_words::Bytes bytes) { return bytes; });
  return at + text.size();
}

// Writes `field` at `at` as PutCsvField hands it out, and returns its end.
char* PutField(char* at, std::string_view field) {
  if (!CsvNeedsQuotes(field)) return PutText(at, field);
  *at++ = '"';
  for (std::size_t quote; (quote = field.find('"')) != field.npos;) {
    at = PutText(at, field.substr(0, quote + 1));
    *at++ = '"';
    field.remove_prefix(quote + 1);
  }
  at = PutText(at, field);
  *at++ = '"';
  return at;
}

// Writes `field` at `at` as PutField does, guessing that it is `quoted`
// as the field before it was: each byte is then copied once, as the test
// for quotes reads it, unless the guess was wrong or the field holds a
// quote. `quoted` becomes whether it was quoted.
char* PutGuessed(char* at, std::string_view field, bool& quoted) {
  using namespace byte_words;
  Bytes special{};
  Bytes quotes{};
  const bool guess = quoted;
  CopyVectors(at + guess, field.data(), field.size(), [&](Bytes bytes) {
    const Bytes quote = bytes == All('"');
    quotes |= quote;
    special |= quote | (bytes == All(',')) | (bytes == All('\r')) |
               (bytes == All('\n'));
    return bytes;
  });
  quoted = Any(special);
  if (quoted != guess || Any(quotes)) return PutField(at, field);
  if (!quoted) return at + field.size();
  at[0] = '"';
  at[1 + field.size()] = '"';
  return at + field.size() + 2;
}

}  // namespace

char* CsvRows::PutRaceField(char* at) const {
  if (race_field_.size() > byte_words::kWidth) return PutText(at, race_field_);
  byte_words::Store(at, race_vector_);
  return at + race_field_.size();
}

void CsvRows::Take(const NameRow& row) {
  // The longest record: every byte of the name and translation a doubled
  // quote, their own quotes, the commas, the record's end, and the 16
  // bytes more that PutText may write.
  const std::size_t most = race_field_.size() + 2 * row.name.size() +
                           2 * row.translation.size() + row.rolls.size() + 32;
  if (most > OutputBuffer::kCapacity) return TakeLong(row);
  char* at = out_.Reserve(most);
  at = PutRaceField(at);
  at = PutGuessed(at, row.name, name_quoted_);
  *at++ = ',';
  at = PutGuessed(at, row.translation, translation_quoted_);
  if (rolls_) {
    // Blanks, which need no quotes, and --rolls takes them back.
    using namespace byte_words;
    *at++ = ',';
    const std::size_t size = row.rolls.size();
    const Bytes to_blank = All(',' ^ ' ');
    CopyVectors(at, row.rolls.data(), size, [&to_blank](Bytes bytes) {
      return bytes ^ ((bytes == All(',')) & to_blank);
    });
    at += size;
  }
  *at++ = '\r';
  *at++ = '\n';
  out_.Commit(at);
}

// A record too long for the buffer's room, a run at a time.
void CsvRows::TakeLong(const NameRow& row) {
  out_.Append(race_field_);
  AppendCsvField(out_, row.name);
  out_.Put(',');
  AppendCsvField(out_, row.translation);
  if (rolls_) {
    out_.Put(',');
    for (const char c : row.rolls) out_.Put(c == ',' ? ' ' : c);
  }
  out_.Append("\r\n");
}

namespace {

// What a text holds of the bytes that decide a csv field's quotes.
bool HoldsQuoted(std::string_view text) {
  return text.find_first_of(",\r\n") != text.npos;
}
bool HoldsQuote(std::string_view text) { return text.find('"') != text.npos; }

// The quoting of a field made of what each piece puts in it:
// `adds(piece, row)` says whether that row of that piece puts a byte that
// is quoted into the field, `quote(piece, row)` whether it puts a quote,
// and `always(piece)` whether the piece puts such a byte whatever its row.
// Every row of a table counts, reached by a roll or not.
template <typename Adds, typename Quote, typename Always>
CsvQuoting QuotingOf(const RaceDescription& race, Adds adds, Quote quote,
                     Always always) {
  bool any = false;
  bool every_shape = true;
  for (const Shape& shape : race.shapes) {
    bool shape_always = false;
    for (const Piece& piece : shape.pieces) {
      const bool whatever_row = always(piece);
      bool every_row = !piece.table->rows().empty();
      for (const RangeRow& row : piece.table->rows()) {
        if (quote(piece, row)) return CsvQuoting::kQuotes;
        const bool row_adds = adds(piece, row);
        any |= row_adds;
        every_row &= row_adds;
      }
      any |= whatever_row;
      shape_always |= every_row || whatever_row;
    }
    every_shape &= shape_always;
  }
  if (!any) return CsvQuoting::kNever;
  return every_shape ? CsvQuoting::kAlways : CsvQuoting::kVaries;
}

}  // namespace

CsvFieldsQuoting CsvQuotingOf(const RaceDescription& race) {
  CsvFieldsQuoting quoting;
  quoting.name = QuotingOf(
      race,
      [](const Piece&, const RangeRow& row) { return HoldsQuoted(row.text); },
      [](const Piece&, const RangeRow& row) { return HoldsQuote(row.text); },
      [](const Piece& piece) { return piece.join == Join::kEpithet; });
  const std::string_view fixed = race.fixed_translation;
  if (!fixed.empty()) {
    quoting.translation = HoldsQuote(fixed)    ? CsvQuoting::kQuotes
                          : HoldsQuoted(fixed) ? CsvQuoting::kAlways
                                               : CsvQuoting::kNever;
    return quoting;
  }
  quoting.translation = QuotingOf(
      race,
      [](const Piece& piece, const RangeRow& row) {
        return piece.glossed &&
               (HoldsQuoted(row.text) || HoldsQuoted(row.meaning));
      },
      [](const Piece& piece, const RangeRow& row) {
        return piece.glossed &&
               (HoldsQuote(row.text) || HoldsQuote(row.meaning));
      },
      [](const Piece&) { return false; });
  return quoting;
}

CsvLayout::CsvLayout(const RaceDescription& race, std::string_view race_id,
                     bool rolls)
    : quoting_(CsvQuotingOf(race)) {
  const auto fixed = [](CsvQuoting quoting) {
    return quoting == CsvQuoting::kNever || quoting == CsvQuoting::kAlways;
  };
  fixed_ = fixed(quoting_.name) && fixed(quoting_.translation);
  name_quoted_ = quoting_.name == CsvQuoting::kAlways;
  translation_quoted_ = quoting_.translation != CsvQuoting::kNever;
  const char* const name_quote = name_quoted_ ? "\"" : "";
  const char* const translation_quote = translation_quoted_ ? "\"" : "";
  start_ = CsvField(race_id) + ',' + name_quote;
  between_ = std::string(name_quote) + ',' + translation_quote;
  layout_ = {.start = start_,
             .translation = true,
             .between = between_,
             .after = translation_quote,
             .rolls = rolls ? RollList::kBlanked : RollList::kNone,
             .end = "\r"};
}

namespace {

// Whether the `size` bytes at `text`, before `end`, hold a comma, a CR or
// an LF: what a field is quoted for, but a quote.
bool HoldsQuotedByte(const char* text, std::size_t size, const char* end) {
  using namespace byte_words;
  for (std::size_t i = 0; i < size; i += kWidth) {
    if (end - (text + i) < static_cast<std::ptrdiff_t>(kWidth)) {
      return HoldsQuoted(std::string_view(text + i, size - i));
    }
    const Bytes bytes = Load(text + i);
    unsigned found = MaskOf((bytes == All(',')) | (bytes == All('\r')) |
                            (bytes == All('\n')));
    if (size - i < kWidth) found &= (1u << (size - i)) - 1;
    if (found != 0) return true;
  }
  return false;
}

}  // namespace

CsvCheckedLines::CsvCheckedLines(OutputBuffer& out, const CsvLayout& layout)
    : out_(out),
      name_(layout.quoting().name),
      translation_(layout.quoting().translation),
      name_quoted_(layout.name_quoted()),
      translation_quoted_(layout.translation_quoted()),
      start_size_(layout.layout().start.size()),
      between_size_(layout.layout().between.size()) {}

// Never called: the library hands the blocks to WithSizes()'s sink.
bool CsvCheckedLines::Write(std::string_view /*block*/) { return false; }

bool CsvCheckedLines::Write(std::string_view block,
                            std::span<const NumberedLine> lines,
                            std::uint64_t /*drawn*/) {
  const char* const end = block.data() + block.size();
  // The bytes from `run` on go out as they are.
  const char* run = block.data();
  // A field the layout writes with `quoted` quotes about it, written as
  // CsvField gives it in place of them.
  const auto mend = [&](const char* field, std::size_t size, bool quoted) {
    out_.Append(
        std::string_view(run, static_cast<std::size_t>(field - quoted - run)));
    AppendCsvField(out_, std::string_view(field, size));
    run = field + size + quoted;
  };
  // Whether a field the layout writes with `quoted` quotes about it is to
  // be mended.
  const auto wrong = [end](CsvQuoting quoting, bool quoted, const char* field,
                           std::size_t size) {
    switch (quoting) {
      case CsvQuoting::kNever:
      case CsvQuoting::kAlways:
        return false;
      case CsvQuoting::kVaries:
        return HoldsQuotedByte(field, size, end) != quoted;
      case CsvQuoting::kQuotes:
        break;
    }
    const std::string_view text(field, size);
    return HoldsQuote(text) || CsvNeedsQuotes(text) != quoted;
  };
  const char* line = block.data();
  for (const NumberedLine& numbered : lines) {
    const char* const name = line + start_size_;
    const char* const translation = name + numbered.name_size + between_size_;
    if (wrong(name_, name_quoted_, name, numbered.name_size)) {
      mend(name, numbered.name_size, name_quoted_);
    }
    if (wrong(translation_, translation_quoted_, translation,
              numbered.translation_size)) {
      mend(translation, numbered.translation_size, translation_quoted_);
    }
    line += numbered.size;
  }
  out_.Append(std::string_view(run, static_cast<std::size_t>(end - run)));
  return !out_.failed();
}

void WriteCsvRecords(const RaceDescription& race, std::string_view race_id,
                     RandomSource& source, std::uint64_t count, bool rolls,
                     OutputBuffer& out) {
  const CsvLayout layout(race, race_id, rolls);
  if (layout.fixed()) {
    OutputSink sink(out);
    WriteNameLines(race, source, count, layout.layout(), sink);
  } else {
    CsvCheckedLines sink(out, layout);
    WriteNameLines(race, source, count, layout.layout(), sink);
  }
}

}  // namespace quillmarch::cli
