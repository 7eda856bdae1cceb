#include "cli/name_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "cli/dice_sheet.h"
#include "cli/output.h"
#include "quillmarch/dice_sheet.h"
#include "quillmarch/generation.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/race_files.h"
#include "quillmarch/races.h"
#include "quillmarch/roll_source.h"
#include "quillmarch/sheet_html.h"
#include "race_fixture.h"
#include "read_all.h"

namespace quillmarch::cli {
namespace {

const LoadedRace& Signs() {
  static const LoadedRace race =
      LoadFixture(QUILLMARCH_NAME_SIGNS_PATH, "name-signs");
  return race;
}

// A table format's name in a test's.
std::string FormatName(Format format) {
  return format == Format::kFoundry    ? "Foundry"
         : format == Format::kObsidian ? "Obsidian"
                                       : "Html";
}

// `count` names of `race` from a source seeded with `seed`.
std::vector<GeneratedName> NamesOf(const RaceDescription& race,
                                   std::size_t count, std::uint64_t seed) {
  std::vector<GeneratedName> names(count);
  RandomSource source(seed);
  for (GeneratedName& name : names) GenerateName(race, source, name);
  return names;
}

// The document of a table of `names` kept whole, each added as a name.
std::string KeptWhole(const RaceDescription& race, Format format,
                      const std::vector<GeneratedName>& names) {
  const std::unique_ptr<NameTable> kept =
      MakeNameTable(race, format, std::nullopt, nullptr);
  for (const GeneratedName& name : names) {
    kept->Add(name.name, name.translation);
  }
  return kept->Document().text;
}

struct StreamCase {
  const char* race;
  Format format;
};

class NameTableTest : public ::testing::TestWithParam<StreamCase> {
 protected:
  const RaceDescription& Race() const {
    const std::string_view id = GetParam().race;
    if (id == "name-signs") return Signs().description();
    return InfoFor(id == "dragon" ? Race::kDragon : Race::kEshkVar)
        .description();
  }
};

// Written as it fills, straight to the output, a table has the bytes of
// the same table kept whole: its head once and first, every block of rows
// in order, across many blocks, and the end after the last row. The races
// take each way of writing a text: none needs a look (Dragon), a fixed
// translation escaped once (Eshk'Var), and signs to escape everywhere.
TEST_P(NameTableTest, WrittenAsItFillsIsTheTableKeptWhole) {
  const RaceDescription& race = Race();
  constexpr std::size_t kNames = 3000;  // several blocks of rows
  const std::vector<GeneratedName> names = NamesOf(race, kNames, 11);
  const std::string whole = KeptWhole(race, GetParam().format, names);

  std::FILE* file = std::tmpfile();
  {
    OutputBuffer out(file);
    const std::unique_ptr<NameTable> streamed =
        MakeNameTable(race, GetParam().format, kNames, &out);
    for (const GeneratedName& name : names) {
      streamed->Add(name.name, name.translation);
    }
    // The rows went out as they came, not at the end.
    out.Flush();
    EXPECT_GT(ReadAll(file).size(), whole.size() / 2);
    std::fseek(file, 0, SEEK_END);
    streamed->WriteTo(out);
    ASSERT_TRUE(out.Flush());
  }
  EXPECT_TRUE(ReadAll(file) == whole);
  std::fclose(file);

  // A table of no rows: the head and the end alone, the same both ways.
  std::FILE* empty_file = std::tmpfile();
  {
    OutputBuffer out(empty_file);
    MakeNameTable(race, GetParam().format, 0, &out)->WriteTo(out);
    ASSERT_TRUE(out.Flush());
  }
  EXPECT_EQ(ReadAll(empty_file),
            MakeNameTable(race, GetParam().format, std::nullopt, nullptr)
                ->Document()
                .text);
  std::fclose(empty_file);
}

INSTANTIATE_TEST_SUITE_P(
    Formats, NameTableTest,
    ::testing::Values(StreamCase{"dragon", Format::kFoundry},
                      StreamCase{"dragon", Format::kObsidian},
                      StreamCase{"dragon", Format::kHtml},
                      StreamCase{"eshkvar", Format::kFoundry},
                      StreamCase{"eshkvar", Format::kObsidian},
                      StreamCase{"eshkvar", Format::kHtml},
                      StreamCase{"name-signs", Format::kFoundry},
                      StreamCase{"name-signs", Format::kObsidian},
                      StreamCase{"name-signs", Format::kHtml}),
    [](const auto& c) {
      std::string name = c.param.race;
      std::erase(name, '-');
      return name + FormatName(c.param.format);
    });

// A race whose texts hold one byte that html escapes, an apostrophe, in
// few of its rolls, at a text's start and end and about the end of a
// block of 16: each name is looked at where it lands and cut at the
// apostrophe only where it holds one. The library's own page of the same
// names, escaped a byte at a time, and the names read back from foundry
// tell whether any was missed.
TEST(NameTableTest, ARaceWithOneByteToEscapeIsCutAtEachOfIt) {
  const RaceFileResult loaded = LoadRaceText(
      "title = \"Apostrophes\"\n[[shapes]]\npieces = [{ table = \"t\" }]\n"
      "[tables.t]\ndie = 70\nrows = [\n"
      "  [\"1-64\", \"plain\", \"no sign at all in this meaning\"],\n"
      "  [65, \"end'\", \"a\"], [66, \"'start\", \"b\"],\n"
      "  [67, \"fifteen bytes'x\", \"at fourteen\"],\n"
      "  [68, \"sixteen bytes'xx\", \"meaning with it at sixteen: abcd'\"],\n"
      "  [69, \"seventeen bytes'x\", \"c\"],\n"
      "  [70, \"plain two\", \"of thirty-two bytes, then one'\"],\n"
      "]\n",
      "apostrophes");
  ASSERT_TRUE(loaded) << loaded.error.ToString();
  const RaceDescription& race = loaded.race->description();
  std::vector<GeneratedName> names(600);
  RandomSource source(3);
  for (GeneratedName& name : names) GenerateName(race, source, name);

  EXPECT_EQ(RenderNameTable(race, names, Format::kHtml).text,
            HtmlNames(quillmarch::MakeNameTable(race, names)));
  const nlohmann::json document = nlohmann::json::parse(
      RenderNameTable(race, names, Format::kFoundry).text);
  ASSERT_EQ(document.at("results").size(), names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(document["results"][i]["name"], names[i].name);
    EXPECT_EQ(document["results"][i]["description"],
              HtmlEscaped(names[i].translation));
  }
}

// A race whose texts hold `sign`, one byte that some formats escape and
// others do not: at a text's start and end, twice in a row, about the ends
// of a window of 32 and of the 16 bytes within it, in names of up to three
// pieces (past 32 bytes), and in names of five long meanings, whose
// translations are longer than a row's copy takes a window at a time.
LoadedRace RaceWithSign(char sign, const std::string& id) {
  // The sign as a TOML basic string holds it.
  const std::string s = sign == '\\' ? "\\\\" : std::string(1, sign);
  std::string long_meaning;
  while (long_meaning.size() < 250) long_meaning += "a long meaning " + s;
  const std::string text =
      std::string("title = \"Signs\"\npattern_die = 4\n") +
      "[[shapes]]\nrolls = 1\npieces = [{ table = \"t\" }]\n"
      "[[shapes]]\nrolls = \"2-3\"\npieces = [{ table = \"t\" }, { table = "
      "\"t\", "
      "join = \"word\" }, { table = \"t\", join = \"word\" }]\n"
      "[[shapes]]\nrolls = 4\npieces = [{ table = \"long\" }"
      ", { table = \"long\", join = \"word\" }"
      ", { table = \"long\", join = \"word\" }"
      ", { table = \"long\", join = \"word\" }"
      ", { table = \"long\", join = \"word\" }]\n"
      "[tables.t]\ndie = 80\nrows = [\n"
      "  [\"1-64\", \"plain\", \"no sign at all in this meaning\"],\n"
      "  [65, \"end" +
      s + "\", \"a\"], [66, \"" + s +
      "start\", \"b\"],\n"
      "  [67, \"fifteen bytes" +
      s +
      "x\", \"at fourteen\"],\n"
      "  [68, \"sixteen bytes" +
      s + "xx\", \"with it at sixteen: abcd" + s +
      "\"],\n"
      "  [69, \"thirty-one bytes of the text " +
      s + "x\", \"c" + s + s +
      "d\"],\n"
      "  [70, \"thirty-two bytes, the sign last" +
      s +
      "\", \"e\"],\n"
      "  [71, \"" +
      s + s + s + "\", \"" + s + " at thirty-two bytes, then" + s + s +
      "\"],\n"
      "  [72, \"plain two\", \"of thirty-one bytes, then one" +
      s +
      "x\"],\n"
      "  [\"73-80\", \"plain three\", \"plain\"],\n"
      "]\n"
      "[tables.long]\ndie = 2\nrows = [\n"
      "  [1, \"one\", \"" +
      long_meaning +
      "\"],\n"
      "  [2, \"two\", \"" +
      s + long_meaning +
      "\"],\n"
      "]\n";
  RaceFileResult loaded = LoadRaceText(text, id);
  if (!loaded) {
    ADD_FAILURE() << loaded.error.ToString();
    std::abort();
  }
  return std::move(*loaded.race);
}

const RaceDescription& TableRace(std::string_view id) {
  static const LoadedRace apostrophes = RaceWithSign('\'', "apostrophes");
  static const LoadedRace backslashes = RaceWithSign('\\', "backslashes");
  if (id == "apostrophes") return apostrophes.description();
  if (id == "backslashes") return backslashes.description();
  if (id == "name-signs") return Signs().description();
  return InfoFor(id == "dragon" ? Race::kDragon : Race::kEshkVar).description();
}

// Hands a batch's blocks of lines to a table, as lines or as its rows.
class TableLines : public LineSink {
 public:
  explicit TableLines(NameTable& table, bool rows = false)
      : table_(table), rows_(rows) {}
  bool Write(std::string_view block) override {
    if (rows_) {
      table_.TakeRows(block);
    } else {
      table_.TakeLines(block);
    }
    return true;
  }

 private:
  NameTable& table_;
  bool rows_;
};

// A race, and a table format.
using LinesCase = std::tuple<const char*, Format>;

class TableFromLinesTest : public ::testing::TestWithParam<LinesCase> {
 protected:
  std::string_view RaceId() const { return std::get<0>(GetParam()); }
  Format TableFormat() const { return std::get<1>(GetParam()); }
};

// A table made of the library's lines, written as it fills, is the table
// made of the same names one at a time and kept whole: for texts that need
// no escape (Dragon), a fixed translation (Eshk'Var), and one byte escaped
// in both the name and the translation (html's apostrophe, foundry's and
// Obsidian's backslash), in the translation alone (foundry's apostrophe,
// which JSON keeps), or nowhere (Obsidian's apostrophe); across many
// blocks of lines, whose last lines and the long meaning's take the copy a
// byte at a time. Texts that need more escapes keep the rows of names.
//
// The same for the library's numbered lines that are the rows themselves,
// where the texts escape nothing or one byte alike in both parts: every
// case but foundry's apostrophe and the texts of many escapes.
TEST_P(TableFromLinesTest, IsTheTableOfTheSameNames) {
  const RaceDescription& race = TableRace(RaceId());
  const Format format = TableFormat();
  // Whether the race's texts let the table copy lines, and take them as
  // its rows.
  const bool takes_lines = RaceId() != "name-signs";
  const bool takes_rows =
      takes_lines && !(RaceId() == "apostrophes" && format == Format::kFoundry);
  constexpr std::uint64_t kNames = 3000;
  constexpr std::uint64_t kSeed = 5;

  const std::string whole =
      KeptWhole(race, format, NamesOf(race, kNames, kSeed));

  for (const bool rows : {false, true}) {
    SCOPED_TRACE(rows ? "rows" : "lines");
    std::FILE* file = std::tmpfile();
    {
      OutputBuffer out(file);
      const std::unique_ptr<NameTable> table =
          MakeNameTable(race, format, kNames, &out);
      const LineLayout* layout =
          rows ? table->rows_layout() : table->lines_layout();
      ASSERT_EQ(layout != nullptr, rows ? takes_rows : takes_lines);
      if (layout == nullptr) {
        std::fclose(file);
        continue;
      }
      TableLines lines(*table, rows);
      RandomSource source(kSeed);
      ASSERT_EQ(WriteNameLines(race, source, kNames, *layout, lines), kNames);
      table->WriteTo(out);
      ASSERT_TRUE(out.Flush());
    }
    const std::string streamed = ReadAll(file);
    std::fclose(file);
    EXPECT_TRUE(streamed == whole);
    // Where they differ, the first row that does.
    if (streamed != whole) {
      std::size_t at = 0;
      while (at < whole.size() && streamed[at] == whole[at]) ++at;
      const std::size_t row = whole.rfind('\n', at) + 1;
      ADD_FAILURE() << "from lines: " << streamed.substr(row, 160)
                    << "\nfrom names: " << whole.substr(row, 160);
    }
  }
}

// A table kept for a file of its own has no rows of the library's: its
// head waits for their number, and they would wait whole in its buffer.
TEST(TableFromRowsTest, OnlyATableWrittenAsItFillsTakesThem) {
  const RaceDescription& race = TableRace("dragon");
  for (const Format format :
       {Format::kFoundry, Format::kObsidian, Format::kHtml}) {
    EXPECT_EQ(MakeNameTable(race, format, std::nullopt, nullptr)->rows_layout(),
              nullptr);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Formats, TableFromLinesTest,
    ::testing::Combine(::testing::Values("dragon", "eshkvar", "apostrophes",
                                         "backslashes", "name-signs"),
                       ::testing::Values(Format::kFoundry, Format::kObsidian,
                                         Format::kHtml)),
    [](const auto& c) {
      std::string name = std::get<0>(c.param);
      std::erase(name, '-');
      return name + FormatName(std::get<1>(c.param));
    });

}  // namespace
}  // namespace quillmarch::cli
