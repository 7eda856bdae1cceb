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

using byte_words::Bytes;

// The room made for each line's record in the output: a line whose texts
// take more than half of it, less its other bytes, is written as a row.
constexpr std::size_t kLineRoom = 4096;
constexpr std::size_t kFieldsRoom = kLineRoom / 2 - 128;

constexpr std::size_t kNoEnd = static_cast<std::size_t>(-1);

// Copies the text at `from` up to the first byte below a blank (its tab or
// newline, which no text holds) to `at`, a vector at a time, where there
// is room for it and a vector more, each vector made `change`. Returns
// the text's size, or kNoEnd when the text runs past `room` bytes.
template <typename Change>
std::size_t CopyText(char* at, const char* from, std::size_t room,
                     Change change) {
  using namespace byte_words;
  for (std::size_t i = 0;; i += kWidth) {
    if (i + kWidth > room) return kNoEnd;
    const Bytes bytes = Load(from + i);
    Store(at + i, change(bytes));
    if (const unsigned ends = MaskOf(bytes < All(' '))) {
      return i + static_cast<std::size_t>(std::countr_zero(ends));
    }
  }
}

// Writes the field at `from`, up to its tab or newline, as PutGuessed
// does, and moves `at` past it; returns the field's size, or kNoEnd as
// CopyText. The last vector's bytes are told from those past the field by
// their bits, which takes less time than a vector of lanes.
QUILLMARCH_INLINE std::size_t PutFieldFrom(char*& at, const char* from,
                                           std::size_t room, bool& quoted) {
  using namespace byte_words;
  const bool guess = quoted;
  char* const into = at + guess;
  Bytes special{};
  Bytes quotes{};
  std::size_t i = 0;
  std::uint32_t ends = 0;
  std::uint32_t last_quotes = 0;
  std::uint32_t last_special = 0;
  for (; ends == 0; i += kWidth) {
    if (i + kWidth > room) return kNoEnd;
    const Bytes bytes = Load(from + i);
    Store(into + i, bytes);
    ends = MaskOf(bytes < All(' '));
    const Bytes quote = bytes == All('"');
    if (ends != 0) {
      last_quotes = MaskOf(quote);
      last_special = last_quotes | MaskOf(bytes == All(','));
      break;
    }
    quotes |= quote;
    special |= quote | (bytes == All(','));
  }
  const std::uint32_t before = (ends & (0u - ends)) - 1;
  const std::size_t size = i + static_cast<std::size_t>(std::countr_zero(ends));
  quoted = (MaskOf(special) | (last_special & before)) != 0;
  if (quoted != guess || (MaskOf(quotes) | (last_quotes & before)) != 0) {
    at = PutField(at, std::string_view(from, size));
  } else if (quoted) {
    at[0] = '"';
    at[1 + size] = '"';
    at += size + 2;
  } else {
    at += size;
  }
  return size;
}

}  // namespace

CsvLines::CsvLines(OutputBuffer& out, std::string_view race_id, bool rolls,
                   std::string_view fixed_translation)
    : rows_(out, race_id, rolls) {
  // A field too long for a record's room is read as any other.
  if (!fixed_translation.empty() &&
      2 * fixed_translation.size() + 2 <= kFieldsRoom) {
    fixed_size_ = fixed_translation.size();
    fixed_field_ = CsvField(fixed_translation);
  }
}

bool CsvLines::Write(std::string_view block) {
  using namespace byte_words;
  CsvRows& rows = rows_;
  OutputBuffer& out = rows.out_;
  while (!block.empty()) {
    char* at = rows.PutRaceField(out.Reserve(kLineRoom));
    const char* from = block.data();
    const std::size_t room = std::min(block.size(), kFieldsRoom);
    // Each field's size and its tab, up to the line's newline.
    std::size_t used = PutFieldFrom(at, from, room, rows.name_quoted_);
    std::size_t size = kNoEnd;
    if (used != kNoEnd) {
      *at++ = ',';
      used += 1;
      if (fixed_field_.empty()) {
        size = PutFieldFrom(at, from + used, room - used,
                            rows.translation_quoted_);
      } else if (used + fixed_size_ < room) {
        // The byte after it, the tab or the newline, is in the block.
        at = PutText(at, fixed_field_);
        size = fixed_size_;
      }
    }
    if (size != kNoEnd && rows.rolls_) {
      *at++ = ',';
      used += size + 1;
      size = CopyText(at, from + used, room - used, [](Bytes bytes) {
        return bytes ^ ((bytes == All(',')) & All(',' ^ ' '));
      });
      if (size != kNoEnd) at += size;
    }
    if (size == kNoEnd) {
      // Near the block's end, or a long line: the line as a row.
      NameRow row;
      block.remove_prefix(CutRow(block, rows.rolls_, row));
      rows.Take(row);
      continue;
    }
    block.remove_prefix(used + size + 1);
    *at++ = '\r';
    *at++ = '\n';
    out.Commit(at);
  }
  return !out.failed();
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
                     bool rolls) {
  const CsvFieldsQuoting quoting = CsvQuotingOf(race);
  const auto fixed = [](CsvQuoting field) {
    return field == CsvQuoting::kNever || field == CsvQuoting::kAlways;
  };
  fixed_ = fixed(quoting.name) && fixed(quoting.translation);
  if (!fixed_) return;
  const char* const name_quote =
      quoting.name == CsvQuoting::kAlways ? "\"" : "";
  const char* const translation_quote =
      quoting.translation == CsvQuoting::kAlways ? "\"" : "";
  start_ = CsvField(race_id) + ',' + name_quote;
  between_ = std::string(name_quote) + ',' + translation_quote;
  layout_ = {.start = start_,
             .translation = true,
             .between = between_,
             .after = translation_quote,
             .rolls = rolls ? RollList::kBlanked : RollList::kNone,
             .end = "\r"};
}

void WriteCsvRecords(const RaceDescription& race, std::string_view race_id,
                     RandomSource& source, std::uint64_t count, bool rolls,
                     OutputBuffer& out) {
  const CsvLayout layout(race, race_id, rolls);
  if (layout.fixed()) {
    OutputSink sink(out);
    WriteNameLines(race, source, count, layout.layout(), sink);
  } else {
    CsvLines lines(out, race_id, rolls, race.fixed_translation);
    WriteNameLines(race, source, count, RowLineLayout(rolls), lines);
  }
}

}  // namespace quillmarch::cli
