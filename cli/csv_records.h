// A batch's names as csv records, after AppendHeader's header record: the
// race's id, the name, the translation and, with the rolls, the rolls with
// blanks between them, each record ended by CRLF. A field is quoted only
// when it holds a comma, a quote or a line break (CsvField).
#ifndef QUILLMARCH_CLI_CSV_RECORDS_H_
#define QUILLMARCH_CLI_CSV_RECORDS_H_

#include <string>
#include <string_view>

#include "cli/byte_words.h"
#include "cli/name_rows.h"
#include "cli/output.h"
#include "quillmarch/name_lines.h"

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

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_CSV_RECORDS_H_
