#include "cli/name_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "cli/dice_sheet.h"
#include "cli/output.h"
#include "quillmarch/dice_sheet.h"
#include "quillmarch/generation.h"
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
  std::vector<GeneratedName> names(kNames);
  RandomSource source(11);
  for (GeneratedName& name : names) GenerateName(race, source, name);

  const std::unique_ptr<NameTable> kept =
      MakeNameTable(race, GetParam().format, std::nullopt, nullptr);
  for (const GeneratedName& name : names) {
    kept->Add(name.name, name.translation);
  }
  const std::string whole = kept->Document().text;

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
      return name + (c.param.format == Format::kFoundry    ? "Foundry"
                     : c.param.format == Format::kObsidian ? "Obsidian"
                                                           : "Html");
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

}  // namespace
}  // namespace quillmarch::cli
