// A batch's names as csv records, after AppendHeader's header record: the
// race's id, the name, the translation and, with the rolls, the rolls with
// blanks between them, each record ended by CRLF. A field is quoted only
// when it holds a comma, a quote or a line break (CsvField).
//
// A plain batch's records are the library's own lines in a CsvLayout where
// the quotes about each field are the same for every name of the race, as
// its tables decide once; otherwise they are cut from the library's tsv
// lines (CsvLines). Unique batches and replays of rolls hand their names to
// CsvRows as rows.
#ifndef QUILLMARCH_CLI_CSV_RECORDS_H_
#define QUILLMARCH_CLI_CSV_RECORDS_H_

#include <cstdint>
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
  friend class CsvLines;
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

// The records of the library's blocks of lines in RowLineLayout(rolls),
// into `out`, each line read once as its record is written; stops the
// batch once `out` has failed. The same records as SplitRows into CsvRows.
// With `fixed_translation`, the one translation of a race whose names all
// have it, every line's translation is taken to be it and written as a
// field made once, unread.
class CsvLines : public LineSink {
 public:
  CsvLines(OutputBuffer& out, std::string_view race_id, bool rolls,
           std::string_view fixed_translation = {});
  bool Write(std::string_view block) override;

 private:
  CsvRows rows_;
  std::size_t fixed_size_ = 0;
  std::string fixed_field_;  // empty when every translation is read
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

// A race's records as lines the library writes itself, where CsvQuotingOf
// finds each field's quoting fixed for the race: the race's field, the
// name and the translation with the quotes and commas about them, the
// rolls with blanks between them, and the CR before the line's LF.
class CsvLayout {
 public:
  CsvLayout(const RaceDescription& race, std::string_view race_id, bool rolls);
  CsvLayout(const CsvLayout&) = delete;
  CsvLayout& operator=(const CsvLayout&) = delete;

  // Whether the records are lines of layout(); otherwise each name must be
  // looked at (CsvLines).
  bool fixed() const { return fixed_; }
  const LineLayout& layout() const { return layout_; }

 private:
  bool fixed_ = false;
  std::string start_;
  std::string between_;
  LineLayout layout_;
};

// A plain batch: `count` names of `race` from `source` as its records,
// into `out`: lines of the race's CsvLayout where it is fixed, and
// otherwise the library's tsv lines through CsvLines.
void WriteCsvRecords(const RaceDescription& race, std::string_view race_id,
                     RandomSource& source, std::uint64_t count, bool rolls,
                     OutputBuffer& out);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_CSV_RECORDS_H_
