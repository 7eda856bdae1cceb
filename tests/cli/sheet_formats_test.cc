// Every sheet format read back as the tool that takes it reads it (a CSV
// reader, a JSON parser, the Markdown of Dice Roller's tables, the rows of
// the HTML page) and compared, roll by roll, with what a lookup in the
// race's own tables gives: for the built-in races and for a race file whose
// texts hold commas, quotes, pipes and accents, and whose d7 table has rows
// cut into pieces by later rows and a row that no roll reaches.
#include <gtest/gtest.h>

#include <array>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/dice_sheet.h"
#include "cli/sheet_writers.h"
#include "quillmarch/dice_sheet.h"
#include "quillmarch/race.h"
#include "quillmarch/race_files.h"
#include "quillmarch/races.h"
#include "race_fixture.h"
#include "sheet_readers.h"

namespace quillmarch::cli {
namespace {

using readers::Number;
using readers::ReadCsv;
using readers::ReadFoundryDocument;
using readers::ReadFoundrySheet;
using readers::ReadHtmlSheet;
using readers::ReadObsidianSheet;
using readers::ReadRow;

// --- The races -------------------------------------------------------------

const LoadedRace& PipeQuill() {
  static const LoadedRace race =
      LoadFixture(QUILLMARCH_PIPE_QUILL_PATH, "pipe-quill");
  return race;
}

std::vector<const RaceDescription*> Races() {
  std::vector<const RaceDescription*> races;
  for (const RaceInfo& race : kRaces) races.push_back(&race.description());
  races.push_back(&PipeQuill().description());
  return races;
}

// Checks `rows`, read back from one race's sheet, against the race: the
// same tables in rolling order, each roll of a table's die in one row, and
// that row's text and meaning the ones a lookup of the roll gives. A row
// no roll reaches is in `rows` when `unreached` says so, and only then.
void ExpectRowsOf(const RaceDescription& race, const std::vector<ReadRow>& rows,
                  bool unreached) {
  struct Table {
    std::string title;
    int die;
    const RangeTable* table;  // nullptr for the pattern roll
  };
  std::vector<Table> tables;
  if (race.pattern_die > 0) {
    tables.push_back(
        {std::string(race.title) + " shape", race.pattern_die, nullptr});
  }
  for (const RaceTable& table : race.tables) {
    tables.push_back(
        {std::string(table.title), table.table->die(), table.table});
  }
  // The shapes' words are the sheet's own: the description has none.
  const DiceSheet sheet = MakeDiceSheet(race);

  std::vector<std::string> order;
  for (const ReadRow& row : rows) {
    if (order.empty() || order.back() != row.table) order.push_back(row.table);
  }
  std::vector<std::string> titles;
  for (const Table& table : tables) titles.push_back(table.title);
  ASSERT_EQ(order, titles) << race.id << ": the tables, each rows together";

  for (const Table& table : tables) {
    std::map<int, const ReadRow*> by_roll;
    std::multiset<std::string> unreached_read;
    for (const ReadRow& row : rows) {
      if (row.table != table.title) continue;
      if (row.from == 0 && row.to == 0) {
        unreached_read.insert(row.text);
        continue;
      }
      ASSERT_LE(row.from, row.to) << table.title;
      for (int roll = row.from; roll <= row.to; ++roll) {
        EXPECT_TRUE(by_roll.emplace(roll, &row).second)
            << table.title << ": roll " << roll << " in two rows";
      }
    }
    ASSERT_EQ(by_roll.size(), static_cast<std::size_t>(table.die))
        << table.title << ": every roll of the die, and no other";
    EXPECT_EQ(by_roll.begin()->first, 1);
    EXPECT_EQ(by_roll.rbegin()->first, table.die);
    for (const auto& [roll, row] : by_roll) {
      if (table.table == nullptr) {
        const Shape* shape = ShapeForRoll(race, roll);
        EXPECT_EQ(
            row->text,
            sheet.shapes[static_cast<std::size_t>(shape - race.shapes.data())]
                .shape);
        EXPECT_EQ(row->meaning, "");
        continue;
      }
      const RangeRow* looked_up = table.table->RowForRoll(roll);
      EXPECT_EQ(row->text, looked_up->text) << table.title << " " << roll;
      EXPECT_EQ(row->meaning, looked_up->meaning) << table.title << " " << roll;
    }
    std::multiset<std::string> never_rolled;
    if (table.table != nullptr) {
      for (const RangeRow& row : table.table->rows()) {
        if (RollsForRow(*table.table, row).empty()) {
          never_rolled.insert(std::string(row.text));
        }
      }
    }
    EXPECT_EQ(unreached_read,
              unreached ? never_rolled : std::multiset<std::string>{})
        << table.title;
  }
}

std::vector<ReadRow> ReadCsvSheet(const std::string& csv) {
  const std::vector<std::vector<std::string>> records = ReadCsv(csv);
  std::vector<ReadRow> rows;
  if (records.empty()) {
    ADD_FAILURE() << "no header";
    return rows;
  }
  EXPECT_EQ(records[0], (std::vector<std::string>{"table", "die", "from", "to",
                                                  "text", "meaning"}));
  for (std::size_t r = 1; r < records.size(); ++r) {
    const std::vector<std::string>& f = records[r];
    if (f.size() != 6) {
      ADD_FAILURE() << "record " << r << " has " << f.size() << " fields";
      continue;
    }
    EXPECT_TRUE(f[1].starts_with("d")) << f[1];
    ReadRow row{f[0], 0, 0, f[4], f[5]};
    if (!f[2].empty() || !f[3].empty()) {
      row.from = Number(f[2]);
      row.to = Number(f[3]);
    }
    rows.push_back(row);
  }
  return rows;
}

// --- The formats -------------------------------------------------------------

std::vector<std::string> TitlesOf(const RaceDescription& race) {
  std::vector<std::string> titles;
  if (race.pattern_die > 0)
    titles.push_back(std::string(race.title) + " shape");
  for (const RaceTable& table : race.tables) {
    titles.emplace_back(table.title);
  }
  return titles;
}

class SheetFormatTest
    : public ::testing::TestWithParam<const RaceDescription*> {
 protected:
  std::string Render(SheetFormat format) const {
    const std::array<const RaceDescription*, 1> races{GetParam()};
    return RenderDiceSheets(races, format);
  }
};

TEST_P(SheetFormatTest, CsvReadsBackAsTheTables) {
  ExpectRowsOf(*GetParam(), ReadCsvSheet(Render(SheetFormat::kCsv)), true);
}

TEST_P(SheetFormatTest, FoundryReadsBackAsTheTables) {
  ExpectRowsOf(*GetParam(), ReadFoundrySheet(Render(SheetFormat::kFoundry)),
               false);
}

TEST_P(SheetFormatTest, ObsidianReadsBackAsTheTables) {
  ExpectRowsOf(
      *GetParam(),
      ReadObsidianSheet(Render(SheetFormat::kObsidian), TitlesOf(*GetParam())),
      false);
}

TEST_P(SheetFormatTest, HtmlReadsBackAsTheTables) {
  ExpectRowsOf(*GetParam(),
               ReadHtmlSheet(Render(SheetFormat::kHtml), TitlesOf(*GetParam())),
               true);
}

// One file a table, named by its id, each the document the array holds.
TEST_P(SheetFormatTest, FoundryFilesAreTheDocumentsOneAFile) {
  const std::array<const RaceDescription*, 1> races{GetParam()};
  const std::vector<SheetFile> files =
      RenderDiceSheetFiles(races, SheetFormat::kFoundry);
  const nlohmann::json all =
      nlohmann::json::parse(Render(SheetFormat::kFoundry));
  ASSERT_EQ(files.size(), all.size());
  const DiceSheet sheet = MakeDiceSheet(*GetParam());
  const std::vector<const SheetTable*> tables = RolledTables(sheet);
  for (std::size_t i = 0; i < files.size(); ++i) {
    EXPECT_EQ(files[i].name, tables[i]->id + ".json");
    EXPECT_EQ(nlohmann::json::parse(files[i].text), all[i]);
  }
  EXPECT_TRUE(RenderDiceSheetFiles(races, SheetFormat::kCsv).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Races, SheetFormatTest, ::testing::ValuesIn(Races()),
    [](const ::testing::TestParamInfo<const RaceDescription*>& param) {
      std::string id(param.param->id);
      for (char& c : id) c = c == '-' ? '_' : c;
      return id;
    });

// Every table of `all` once in one output, the ids different across races
// even where two races' titles give the same id.
TEST(SheetFormatsTest, AllRacesInOneOutputKeepTheirIdsApart) {
  std::vector<const RaceDescription*> races = Races();
  races.push_back(&PipeQuill().description());  // the same titles again
  std::set<std::string> names;
  for (const SheetFile& file :
       RenderDiceSheetFiles(races, SheetFormat::kFoundry)) {
    EXPECT_TRUE(names.insert(file.name).second) << file.name;
  }
  EXPECT_TRUE(names.contains("pipe-quill-marks.json"));
  EXPECT_TRUE(names.contains("pipe-quill-marks-2.json"));
  const std::string note = RenderDiceSheets(races, SheetFormat::kObsidian);
  EXPECT_NE(note.find("\n^pipe-quill-marks-2\n"), std::string::npos);
}

// A batch's table: the names in order, roll i the i-th, in every format.
TEST(NameTableFormatsTest, EachFormatHoldsTheNamesInOrder) {
  const RaceDescription& race = PipeQuill().description();
  const std::vector<GeneratedName> names{
      {"Ash|wendú", "Ash|wen = Ash, \"grey\" | pale. dú = =Dust="},
      {"Co,l", "Co,l = Coal <hot>, 'ember' & ash"},
      {"Bré", "Bré = Bread, crust"}};
  std::vector<ReadRow> expected;
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int roll = static_cast<int>(i) + 1;
    expected.push_back({"Pipe & Quill names", roll, roll, names[i].name,
                        names[i].translation});
  }
  const auto expect_rows = [&](const std::vector<ReadRow>& rows) {
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].table, expected[i].table);
      EXPECT_EQ(rows[i].from, expected[i].from);
      EXPECT_EQ(rows[i].to, expected[i].to);
      EXPECT_EQ(rows[i].text, expected[i].text);
      EXPECT_EQ(rows[i].meaning, expected[i].meaning);
    }
  };

  const SheetFile foundry = RenderNameTable(race, names, Format::kFoundry);
  EXPECT_EQ(foundry.name, "pipe-quill-names.json");
  const nlohmann::json document = nlohmann::json::parse(foundry.text);
  EXPECT_EQ(document.at("formula"), "1d3");
  expect_rows(ReadFoundryDocument(document));

  // The cell is the name, then its translation as the desktop copies it.
  std::vector<ReadRow> cells;
  for (const ReadRow& row :
       ReadObsidianSheet(RenderNameTable(race, names, Format::kObsidian).text,
                         {"Pipe & Quill names"})) {
    const std::string cell =
        row.meaning.empty() ? row.text : row.text + " = " + row.meaning;
    const std::size_t colon = cell.find(": (Translation - ");
    ASSERT_NE(colon, std::string::npos) << cell;
    ASSERT_TRUE(cell.ends_with(")."));
    cells.push_back({row.table, row.from, row.to, cell.substr(0, colon),
                     cell.substr(colon + 17, cell.size() - colon - 19)});
  }
  expect_rows(cells);

  expect_rows(ReadHtmlSheet(RenderNameTable(race, names, Format::kHtml).text,
                            {"Pipe & Quill names"}));
}

}  // namespace
}  // namespace quillmarch::cli
