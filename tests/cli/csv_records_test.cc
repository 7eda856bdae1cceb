// csv records written from the library's tsv lines, against a plain
// writer of the same records: fields of every size about the 16-byte
// steps the writers take, with a comma or a quote at every place, guesses
// of quoting that turn out wrong, a line longer than the room made for a
// record, and lines that end the block.
#include "cli/csv_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/name_rows.h"
#include "plain_csv.h"
#include "read_all.h"

namespace quillmarch::cli {
namespace {

struct Line {
  std::string name;
  std::string translation;
  std::string rolls;
};

// Names and translations of 0 to 40 bytes, plain, or with a comma, a quote
// or two quotes at each place, in turns that make each field's guess of
// quoting wrong now and then.
std::vector<Line> TrickyLines() {
  std::vector<Line> lines;
  const char* const marks[] = {",", "\"", "\"\"", ",\""};
  int turn = 0;
  for (std::size_t size = 0; size <= 40; ++size) {
    for (std::size_t at = 0; at <= size; ++at) {
      std::string plain(size, 'a');
      for (std::size_t i = 0; i < size; ++i) plain[i] = "Ash e=\xc3\xa9"[i % 8];
      std::string marked = plain;
      marked.insert(at, marks[turn % 4]);
      const bool name_marked = turn % 3 == 0;
      const bool translation_marked = turn % 5 != 1;
      lines.push_back({name_marked ? marked : plain,
                       translation_marked ? marked : plain,
                       std::to_string(turn % 20 + 1) + "," +
                           std::to_string(turn % 100) + ",7"});
      ++turn;
    }
  }
  // Longer than the room a record is given, and a line of one-byte texts.
  lines.push_back({std::string(90, 'n'), std::string(5000, ',') + "\"",
                   std::string(3001, '1')});
  lines.push_back({"x", "y", "1"});
  return lines;
}

std::string TsvOf(const std::vector<Line>& lines, bool rolls) {
  std::string block;
  for (const Line& line : lines) {
    block += line.name + '\t' + line.translation;
    if (rolls) block += '\t' + line.rolls;
    block += '\n';
  }
  return block;
}

std::string PlainRecords(const std::vector<Line>& lines, bool rolls) {
  std::string records;
  for (const Line& line : lines) {
    records += "tricky," + PlainCsvField(line.name) + ',' +
               PlainCsvField(line.translation);
    if (rolls) {
      std::string list = line.rolls;
      std::replace(list.begin(), list.end(), ',', ' ');
      records += ',' + list;
    }
    records += "\r\n";
  }
  return records;
}

// What a sink writes of the lines in blocks of `block` lines, each block
// a string of its own so that reading past it is caught by the sanitizer.
template <typename Write>
std::string Written(const std::vector<Line>& lines, bool rolls,
                    std::size_t block, Write write) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  {
    OutputBuffer out(file);
    for (std::size_t i = 0; i < lines.size(); i += block) {
      const std::vector<Line> part(
          lines.begin() + static_cast<std::ptrdiff_t>(i),
          lines.begin() +
              static_cast<std::ptrdiff_t>(std::min(lines.size(), i + block)));
      write(out, std::string(TsvOf(part, rolls)));
    }
    EXPECT_TRUE(out.Flush());
  }
  std::string text = ReadAll(file);
  std::fclose(file);
  return text;
}

TEST(CsvRecordsTest, AreThePlainWritersRecords) {
  const std::vector<Line> lines = TrickyLines();
  for (const bool rolls : {false, true}) {
    const std::string expected = PlainRecords(lines, rolls);
    for (const std::size_t block :
         {std::size_t{1}, std::size_t{7}, lines.size()}) {
      SCOPED_TRACE(std::string(rolls ? "with rolls" : "without rolls") +
                   ", blocks of " + std::to_string(block) + " lines");
      EXPECT_EQ(Written(lines, rolls, block,
                        [&](OutputBuffer& out, const std::string& tsv) {
                          CsvLines sink(out, "tricky", rolls);
                          EXPECT_TRUE(sink.Write(tsv));
                        }),
                expected)
          << "straight from the lines";
      EXPECT_EQ(Written(lines, rolls, block,
                        [&](OutputBuffer& out, const std::string& tsv) {
                          CsvRows sink(out, "tricky", rolls);
                          SplitRows(tsv, rolls, sink);
                        }),
                expected)
          << "from rows";
    }
  }
}

// A race whose names all have one translation: its field is made once,
// and a line that ends the block still takes the way of any other.
TEST(CsvRecordsTest, AFixedTranslationIsWrittenAsItsField) {
  for (const std::string fixed :
       {"Names have no meaning.", "Quoted, \"so\" to speak"}) {
    std::vector<Line> lines;
    for (const Line& line : TrickyLines()) {
      if (line.name.size() < 100) lines.push_back({line.name, fixed, "4,2"});
    }
    for (const bool rolls : {false, true}) {
      for (const std::size_t block :
           {std::size_t{1}, std::size_t{7}, lines.size()}) {
        SCOPED_TRACE(fixed + (rolls ? ", with rolls" : "") + ", blocks of " +
                     std::to_string(block) + " lines");
        EXPECT_EQ(Written(lines, rolls, block,
                          [&](OutputBuffer& out, const std::string& tsv) {
                            CsvLines sink(out, "tricky", rolls, fixed);
                            EXPECT_TRUE(sink.Write(tsv));
                          }),
                  PlainRecords(lines, rolls));
      }
    }
  }
}

}  // namespace
}  // namespace quillmarch::cli
