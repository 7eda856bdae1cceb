// The CSV sheet: RFC 4180, so that a spreadsheet reads texts with commas
// and quotes as one field each.
#include <span>
#include <string>
#include <string_view>

#include "cli/sheet_writers.h"
#include "quillmarch/dice_sheet.h"

namespace quillmarch::cli {
namespace {

constexpr std::string_view kRecordEnd = "\r\n";

// Joins the fields with commas, each quoted by CsvField only where it needs it. An empty field
// still gets its comma, so a record keeps its column count.
void AppendRecord(std::string& out,
                  std::initializer_list<std::string_view> fields) {
  bool first = true;
  for (const std::string_view field : fields) {
    if (!first) out += ',';
    first = false;
    out += CsvField(field);
  }
  out += kRecordEnd;
}

}  // namespace

std::string CsvField(std::string_view field) {
  std::string csv;
  PutCsvField(field, [&csv](std::string_view run) { csv += run; });
  return csv;
}

std::string CsvSheets(std::span<const DiceSheet> sheets) {
  std::string out;
  AppendRecord(out, {"table", "die", "from", "to", "text", "meaning"});
  for (const DiceSheet& sheet : sheets) {
    for (const SheetTable* table : RolledTables(sheet)) {
      const std::string die = "d" + std::to_string(table->die);
      for (const SheetRow& row : table->rows) {
        // A row that no roll reaches still gets one record, with from and to empty; the loop below
        // then adds nothing.
        if (row.rolls.empty()) {
          AppendRecord(out, {table->title, die, "", "", row.text, row.meaning});
        }
        // Rolls split into parts give a record for each part: spans 1 to 2 and 5 to 5 become two
        // records with the same text and meaning.
        for (const RollSpan& span : row.rolls) {
          AppendRecord(out, {table->title, die, std::to_string(span.low),
                             std::to_string(span.high), row.text, row.meaning});
        }
      }
    }
  }
  return out;
}

}  // namespace quillmarch::cli
