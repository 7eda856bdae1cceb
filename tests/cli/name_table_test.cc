#include "cli/name_table.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "cli/output.h"
#include "quillmarch/generation.h"
#include "quillmarch/race_files.h"
#include "quillmarch/races.h"
#include "quillmarch/roll_source.h"
#include "read_all.h"

namespace quillmarch::cli {
namespace {

const LoadedRace& Signs() {
  static const LoadedRace race = [] {
    std::ifstream file(QUILLMARCH_NAME_SIGNS_PATH);
    std::stringstream text;
    text << file.rdbuf();
    RaceFileResult loaded = LoadRaceText(text.str(), "name-signs");
    if (!loaded) {
      ADD_FAILURE() << loaded.error.ToString();
      std::abort();
    }
    return std::move(*loaded.race);
  }();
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

}  // namespace
}  // namespace quillmarch::cli
