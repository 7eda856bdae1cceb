// csv records against a plain writer of the same records: fields of every
// size about the 16-byte steps the writers take, with a comma or a quote at
// every place, guesses of quoting that turn out wrong, a record longer than
// the output's room, and lines that end a block; and a plain batch's
// records, in a layout decided for the race, against those of its rows.
#include "cli/csv_records.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "cli/name_rows.h"
#include "plain_csv.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/race_files.h"
#include "quillmarch/roll_source.h"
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

// What `write` writes of the lines handed to it `block` lines at a time,
// each block made a string of its own so that reading past it is caught by
// the sanitizer.
template <typename Write>
std::string Written(const std::vector<Line>& lines, std::size_t block,
                    Write write) {
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  {
    OutputBuffer out(file);
    for (std::size_t i = 0; i < lines.size(); i += block) {
      const std::vector<Line> part(
          lines.begin() + static_cast<std::ptrdiff_t>(i),
          lines.begin() +
              static_cast<std::ptrdiff_t>(std::min(lines.size(), i + block)));
      write(out, part);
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
      EXPECT_EQ(Written(lines, block,
                        [&](OutputBuffer& out, const std::vector<Line>& part) {
                          CsvRows sink(out, "tricky", rolls);
                          SplitRows(std::string(TsvOf(part, rolls)), rolls,
                                    sink);
                        }),
                expected)
          << "from rows";
    }
  }
}

// The records of lines in the layout of a race whose names and translations
// may or may not hold a comma, and no quote: fields of 0 to 40 bytes with
// commas at every place, each line the end of its block in turn.
TEST(CsvCheckedLinesTest, MendsTheFieldsTheLayoutQuotesWrongly) {
  const RaceFileResult loaded = LoadRaceText(R"(
title = "Commas"
[[shapes]]
pieces = [{ table = "a" }]
[tables.a]
title = "A"
holds = "A"
die = 2
rows = [[1, "k,a", "Fire"], [2, "lo", "Moon"]]
)",
                                             "tricky");
  ASSERT_TRUE(loaded) << loaded.error.ToString();
  const CsvLayout layout(loaded.race->description(), "tricky", false);
  ASSERT_FALSE(layout.fixed());
  std::vector<Line> lines = TrickyLines();
  for (Line& line : lines) {
    std::replace(line.name.begin(), line.name.end(), '"', ',');
    std::replace(line.translation.begin(), line.translation.end(), '"', ',');
  }
  const LineLayout& laid = layout.layout();
  for (const std::size_t block :
       {std::size_t{1}, std::size_t{7}, lines.size()}) {
    SCOPED_TRACE("blocks of " + std::to_string(block) + " lines");
    EXPECT_EQ(
        Written(lines, block,
                [&](OutputBuffer& out, const std::vector<Line>& part) {
                  std::string text;
                  std::vector<NumberedLine> numbered;
                  for (const Line& line : part) {
                    const std::string record =
                        std::string(laid.start) + line.name +
                        std::string(laid.between) + line.translation +
                        std::string(laid.after) + std::string(laid.end) + '\n';
                    numbered.push_back(
                        {0, numbered.size(),
                         static_cast<std::uint32_t>(record.size()),
                         static_cast<std::uint32_t>(line.name.size()),
                         static_cast<std::uint32_t>(line.translation.size())});
                    text += record;
                  }
                  CsvCheckedLines sink(out, layout);
                  // A string of its own, so that reading past it is caught.
                  EXPECT_TRUE(sink.Write(std::string(text), numbered, 0));
                }),
        PlainRecords(lines, false));
  }
}

// Small races in which a comma or a quote reaches a name or a translation
// through one piece, one row or one join alone, each with the quoting the
// race's tables give its fields; a batch's records from the race's layout
// must be those of the rows of the same names.
struct QuotingCase {
  const char* what;
  const char* toml;
  CsvQuoting name;
  CsvQuoting translation;
};

// Two tables for the cases: texts and meanings of several sizes, the
// meanings' commas at several places and past the first 16 bytes.
constexpr const char* kTables = R"(
[tables.a]
title = "A"
holds = "A"
die = 4
rows = [[1, "ka", "Fire"], [2, "lo", "Moon over the quiet water"],
        [3, "rin", "Red"], [4, "sudu", "Sun on the high and windy moor"]]

[tables.b]
title = "B"
holds = "B"
die = 3
rows = [[1, "ta", "Tree, oak"], [2, "mo", "Mother of the many hills, kin"],
        [3, "vel", "Well, spring, source"]]
)";

std::string RaceToml(const QuotingCase& c) {
  return c.toml + std::string(kTables);
}

const QuotingCase kQuotingCases[] = {
    {"no comma anywhere", R"(
title = "Plain"
[[shapes]]
pieces = [{ table = "a" }, { table = "a", join = "continue" }]
)",
     CsvQuoting::kNever, CsvQuoting::kNever},
    {"a comma in one meaning", R"(
title = "One meaning"
[[shapes]]
pieces = [{ table = "a" }, { table = "c", join = "continue" }]
[tables.c]
title = "C"
holds = "C"
die = 3
rows = [[1, "ra", "Rain"], [2, "ne", "Near the water's edge, low"],
        [3, "pi", "Pine"]]
)",
     CsvQuoting::kNever, CsvQuoting::kVaries},
    {"a comma in every meaning of one piece", R"(
title = "Every meaning"
[[shapes]]
pieces = [{ table = "a" }, { table = "b", join = "continue" },
          { table = "a" }]
)",
     CsvQuoting::kNever, CsvQuoting::kAlways},
    {"a shape whose one piece is not glossed", R"(
title = "Unglossed shape"
pattern_die = 2
[[shapes]]
rolls = 1
pieces = [{ table = "b" }]
[[shapes]]
rolls = 2
pieces = [{ table = "b", gloss = false }]
)",
     CsvQuoting::kNever, CsvQuoting::kVaries},
    {"a comma in one name's text", R"(
title = "One text"
[[shapes]]
pieces = [{ table = "a" }, { table = "c", join = "continue" }]
[tables.c]
title = "C"
holds = "C"
die = 2
rows = [[1, "ra", "Rain"], [2, "n,e", "Near"]]
)",
     CsvQuoting::kVaries, CsvQuoting::kVaries},
    {"an epithet in one shape", R"(
title = "One epithet"
pattern_die = 2
[[shapes]]
rolls = 1
pieces = [{ table = "a" }]
[[shapes]]
rolls = 2
pieces = [{ table = "a" }, { table = "a", join = "epithet" }]
)",
     CsvQuoting::kVaries, CsvQuoting::kNever},
    {"an epithet in every shape, its meanings with commas", R"(
title = "Every epithet"
[[shapes]]
pieces = [{ table = "a" }, { table = "b", join = "epithet" }]
)",
     CsvQuoting::kAlways, CsvQuoting::kNever},
    {"a quote in one name's text", R"(
title = "Quoted text"
[[shapes]]
pieces = [{ table = "a" }, { table = "c", join = "continue" }]
[tables.c]
title = "C"
holds = "C"
die = 2
rows = [[1, "ra", "Rain"], [2, "n\"e", "Near"]]
)",
     CsvQuoting::kQuotes, CsvQuoting::kQuotes},
    {"a quote in one meaning", R"(
title = "Quoted meaning"
[[shapes]]
pieces = [{ table = "b" }, { table = "c", join = "continue" }]
[tables.c]
title = "C"
holds = "C"
die = 2
rows = [[1, "ra", "Rain"], [2, "ne", "The \"near\" one"]]
)",
     CsvQuoting::kNever, CsvQuoting::kQuotes},
    {"a fixed translation", R"(
title = "Fixed"
translation = "Their names mean nothing to outsiders."
[[shapes]]
pieces = [{ table = "b" }, { table = "a", join = "epithet" }]
)",
     CsvQuoting::kAlways, CsvQuoting::kNever},
    {"a fixed translation with a comma", R"(
title = "Fixed comma"
translation = "Names, to them, are only sounds."
[[shapes]]
pieces = [{ table = "a" }]
)",
     CsvQuoting::kNever, CsvQuoting::kAlways},
    {"a fixed translation with a quote", R"(
title = "Fixed quote"
translation = "So-called \"names\"."
[[shapes]]
pieces = [{ table = "a" }, { table = "b", join = "continue" }]
)",
     CsvQuoting::kNever, CsvQuoting::kQuotes},
};

// The records of a batch of the race: from its layout, or from the rows
// of its tsv lines.
std::string BatchRecords(const RaceDescription& race, bool rolls,
                         bool from_rows) {
  constexpr std::uint64_t kCount = 4000;  // more than one block of lines
  std::FILE* file = std::tmpfile();
  EXPECT_NE(file, nullptr);
  {
    OutputBuffer out(file);
    RandomSource source(7);
    if (from_rows) {
      CsvRows rows(out, "case", rolls);
      struct Rows : LineSink {
        Rows(bool with_rolls, CsvRows& to) : rolls(with_rolls), sink(to) {}
        bool Write(std::string_view block) override {
          SplitRows(block, rolls, sink);
          return true;
        }
        bool rolls;
        CsvRows& sink;
      } lines(rolls, rows);
      WriteNameLines(race, source, kCount, RowLineLayout(rolls), lines);
    } else {
      WriteCsvRecords(race, "case", source, kCount, rolls, out);
    }
    EXPECT_TRUE(out.Flush());
  }
  std::string text = ReadAll(file);
  std::fclose(file);
  return text;
}

TEST(CsvLayoutTest, QuotesEachFieldAsTheRacesTablesSay) {
  for (const QuotingCase& c : kQuotingCases) {
    SCOPED_TRACE(c.what);
    const RaceFileResult loaded = LoadRaceText(RaceToml(c), "case");
    ASSERT_TRUE(loaded) << loaded.error.ToString();
    const RaceDescription& race = loaded.race->description();
    const CsvFieldsQuoting quoting = CsvQuotingOf(race);
    EXPECT_EQ(quoting.name, c.name);
    EXPECT_EQ(quoting.translation, c.translation);
    for (const bool rolls : {false, true}) {
      SCOPED_TRACE(rolls ? "with rolls" : "without rolls");
      EXPECT_EQ(BatchRecords(race, rolls, false),
                BatchRecords(race, rolls, true));
    }
  }
}

}  // namespace
}  // namespace quillmarch::cli
