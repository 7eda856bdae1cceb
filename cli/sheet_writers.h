// The writers of the sheet formats that only the names tool has, each
// reading the library's sheet model (quillmarch/dice_sheet.h): CSV for
// spreadsheets, Foundry VTT RollTable documents and Obsidian Dice Roller
// lookup tables. A new format is one more writer here.
#ifndef QUILLMARCH_CLI_SHEET_WRITERS_H_
#define QUILLMARCH_CLI_SHEET_WRITERS_H_

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "cli/byte_words.h"
#include "quillmarch/dice_sheet.h"

namespace quillmarch::cli {

// One file of --output: its name in the folder and its bytes.
struct SheetFile {
  std::string name;  // "dragon-syllables.json"
  std::string text;
};

// Whether a CSV field must be quoted: it holds a comma, a quote, a
// carriage return or a line feed.
inline bool CsvNeedsQuotes(std::string_view field) {
  using namespace byte_words;
  const auto special = [](Bytes bytes) {
    return Any((bytes == All(',')) | (bytes == All('"')) |
               (bytes == All('\r')) | (bytes == All('\n')));
  };
  const char* const text = field.data();
  const std::size_t size = field.size();
  if (size < kWidth) return special(LoadSome(text, size, 'a'));
  // A vector at a time, the last one overlapping those before.
  for (std::size_t at = 0; at + kWidth < size; at += kWidth) {
    if (special(Load(text + at))) return true;
  }
  return special(Load(text + size - kWidth));
}

// Hands `field` as an RFC 4180 field to `put`, a run of text at a time: in
// double quotes, its quotes doubled, when it needs them.
template <typename Put>
void PutCsvField(std::string_view field, Put put) {
  if (!CsvNeedsQuotes(field)) return put(field);
  put("\"");
  for (std::size_t quote; (quote = field.find('"')) != field.npos;) {
    put(field.substr(0, quote + 1));
    put("\"");
    field.remove_prefix(quote + 1);
  }
  put(field);
  put("\"");
}

// The same, as a string of its own.
std::string CsvField(std::string_view field);

// A header "table,die,from,to,text,meaning", then a record for each span
// of rolls of each row of every table rolled on, CRLF after each; a row
// no roll reaches has an empty from and to.
std::string CsvSheets(std::span<const DiceSheet> sheets);

// A RollTable document of `table`, as Foundry VTT's Import Data takes it:
// a result for each span of rolls, rows no roll reaches left out.
// `description` is HTML.
std::string FoundryTable(const SheetTable& table, std::string_view description);
// Every table rolled on of `sheets`, as a JSON array of documents.
std::string FoundrySheets(std::span<const DiceSheet> sheets);
// The same documents, one a file named by the table's id.
std::vector<SheetFile> FoundrySheetFiles(std::span<const DiceSheet> sheets);

// A Markdown note of the sheets, each table a Dice Roller lookup table with
// its block id, "^dragon-syllables", after it.
std::string ObsidianSheets(std::span<const DiceSheet> sheets);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_SHEET_WRITERS_H_
