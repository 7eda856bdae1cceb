// A batch's names as csv records, after AppendHeader's header record: the
// race's id, the name, the translation and, with the rolls, the rolls with
// blanks between them, each record ended by CRLF. A field is quoted only
// when it holds a comma, a quote or a line break (CsvField).
//
// A plain batch's records are the library's own lines in a CsvLayout, the
// quotes about each field decided once for the race from its tables; where
// a field's quoting differs from name to name, CsvCheckedLines looks at that
// field of each line and mends the few the layout quotes wrongly. Unique
// batches and replays of rolls hand their names to CsvRows as rows.
#ifndef QUILLMARCH_CLI_CSV_RECORDS_H_
#define QUILLMARCH_CLI_CSV_RECORDS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "cli/byte_words.h"
#include "cli/name_rows.h"
#include "cli/output.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/race.h"

namespace quillmarch::cli {

// The records of rows, into `out`.
class CsvRows : public NameRowSink {
 public:
  CsvRows(OutputBuffer& out, std::string_view race_id, bool rolls);
  void Take(const NameRow& row) override;

 private:
  void TakeLong(const NameRow& row);
  // Writes the race's field and its comma at `at`, where there is room for
  // it and 16 bytes more; returns its end.
  char* PutRaceField(char* at) const;

  OutputBuffer& out_;
  std::string race_field_;  // the race's id as a field, and its comma
  // The same in a vector, when it fits one.
  byte_words::Bytes race_vector_{};
  bool rolls_;
  // Whether the last row's name and translation were quoted: most races'
  // are all quoted or all not.
  bool name_quoted_ = false;
  bool translation_quoted_ = false;
};

// Whether a field of a race's records is quoted: in every record, in none,
// as the name drawn makes it, or as the name drawn makes it with its quotes
// doubled.
enum class CsvQuoting { kNever, kAlways, kVaries, kQuotes };

struct CsvFieldsQuoting {
  CsvQuoting name;
  CsvQuoting translation;
};

// How the race's names and translations are quoted, from what its tables
// hold: a name holds a comma where one of its texts does or an epithet
// joins it (", "), a translation where a glossed text or meaning does (the
// ". " and " = " between glosses hold none); capital letters make no comma
// or quote. So a field is quoted always when every shape has a piece of
// which every row puts a comma in it, never when no row can, and a fixed
// translation is as its own text is.
CsvFieldsQuoting CsvQuotingOf(const RaceDescription& race);

// A race's records as lines the library writes itself, each field quoted
// or not as CsvQuotingOf finds for the race: the race's field, the name and
// the translation with the quotes and commas about them, the rolls with
// blanks between them, and the CR before the line's LF. A field whose
// quoting varies is quoted in the layout as most such fields are likely to
// be: a translation, not a name.
class CsvLayout {
 public:
  CsvLayout(const RaceDescription& race, std::string_view race_id, bool rolls);
  CsvLayout(const CsvLayout&) = delete;
  CsvLayout& operator=(const CsvLayout&) = delete;

  // Whether every record is a line of layout() as it is; otherwise some
  // need mending (CsvCheckedLines).
  bool fixed() const { return fixed_; }
  const CsvFieldsQuoting& quoting() const { return quoting_; }
  const LineLayout& layout() const { return layout_; }
  bool name_quoted() const { return name_quoted_; }
  bool translation_quoted() const { return translation_quoted_; }

 private:
  CsvFieldsQuoting quoting_;
  bool fixed_ = false;
  bool name_quoted_ = false;
  bool translation_quoted_ = false;
  std::string start_;
  std::string between_;
  LineLayout layout_;
};

// The records of the library's blocks of lines in a CsvLayout, into `out`:
// where a field's quoting may differ from the layout's, the field is looked
// at, and one the layout quotes wrongly, or that holds a quote, is written
// again as CsvField gives it; the rest goes out as it is. Stops the batch
// once `out` has failed.
class CsvCheckedLines : public LineSink, public NumberedLineSink {
 public:
  CsvCheckedLines(OutputBuffer& out, const CsvLayout& layout);
  // The blocks come with their lines' sizes, to the sink below.
  NumberedLineSink* WithSizes() override { return this; }
  bool Write(std::string_view block) override;
  bool Write(std::string_view block, std::span<const NumberedLine> lines,
             std::uint64_t drawn) override;

 private:
  OutputBuffer& out_;
  CsvQuoting name_;
  CsvQuoting translation_;
  bool name_quoted_;
  bool translation_quoted_;
  std::size_t start_size_;
  std::size_t between_size_;
};

// A plain batch: `count` names of `race` from `source` as its records, in
// the race's CsvLayout, into `out`.
void WriteCsvRecords(const RaceDescription& race, std::string_view race_id,
                     RandomSource& source, std::uint64_t count, bool rolls,
                     OutputBuffer& out);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_CSV_RECORDS_H_
