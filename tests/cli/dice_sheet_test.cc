/*
 * Tests the dice sheets that RenderDiceSheets prints from race descriptions, as TSV and as
 * Markdown. The TSV tests parse the sheet back into rows and rolls with the small helpers here,
 * then compare it with the tables themselves. The Markdown tests hold the lines to a width counted
 * in characters and look for exact pieces of the page. Most input comes from the built-in races;
 * one small description made here shows that the renderer needs nothing from the registry.
 */
#include "cli/dice_sheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/usage_error.h"
#include "quillmarch/dice_sheet.h"
#include "quillmarch/generation.h"
#include "quillmarch/race.h"
#include "quillmarch/races.h"
#include "quillmarch/tables.h"
#include "tests/support/fixed_roll.h"

namespace quillmarch::cli {
namespace {

// Holds pointers into the descriptions, not copies, so those must outlive the vector.
std::vector<const RaceDescription*> AllRaces() {
  std::vector<const RaceDescription*> races;
  for (const RaceInfo& race : kRaces) races.push_back(&race.description());
  return races;
}

std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    // For the last part `end` is npos, and substr cuts the oversized length to what is left. Empty
    // parts are kept: a row that ends in a tab still has its last, empty field, and an empty text
    // gives one empty part.
    parts.emplace_back(text.substr(start, end - start));
    if (end == std::string_view::npos) return parts;
    start = end + 1;
  }
}

int ToInt(std::string_view text) {
  int value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  // Both checks are needed: "12x" parses as 12 without an error, but stops before the "x". It is
  // EXPECT because ASSERT can't be used in a function that returns a value.
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size())
      << "not a roll: '" << text << "'";
  return value;
}

// "46-48, 52" -> 46, 47, 48, 52.
std::vector<int> ParseRolls(std::string_view text) {
  std::vector<int> rolls;
  // Split would give one empty part here, which ToInt would report as no roll.
  if (text.empty()) return rolls;
  for (std::string part : Split(text, ',')) {
    if (part.starts_with(' ')) part.erase(0, 1);
    const std::size_t dash = part.find('-');
    const int low = ToInt(std::string_view(part).substr(0, dash));
    // Without a dash, `low` was read from the whole part, so "52" is the range 52 to 52.
    const int high = dash == std::string::npos
                         ? low
                         : ToInt(std::string_view(part).substr(dash + 1));
    for (int r = low; r <= high; ++r) rolls.push_back(r);
  }
  return rolls;
}

// Reads the TSV sheet back as a player would use it: for each row the rolls
// it lists, each looked up in the table the generators read, must give the
// row's text and meaning, and the rows of a table share out its die.
TEST(DiceSheetTsvTest, EveryListedRollGivesItsRowThroughTheLookup) {
  // Keyed by title, so a table listed by several races under one title counts once in the totals
  // below.
  std::map<std::string, const RangeTable*> tables;
  std::map<std::string, const RaceDescription*> shapes;
  std::size_t shape_rows = 0;
  for (const RaceInfo& race : kRaces) {
    for (const RaceTable& table : race.description().tables) {
      tables[std::string(table.title)] = table.table;
    }
    // A pattern die of 0 means no roll picks the shape, so no shape rows are expected of that
    // race.
    if (race.description().pattern_die > 0) {
      shapes[std::string(race.title()) + " shape"] = &race.description();
      shape_rows += race.description().shapes.size();
    }
  }

  const std::string tsv = RenderDiceSheets(AllRaces(), SheetFormat::kTsv);
  std::istringstream lines(tsv);
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "table\tdie\trolls\ttext\tmeaning");

  // A multiset, because a set would hide a roll that two rows both list.
  std::map<std::string, std::multiset<int>> rolls_of_table;
  std::size_t rows = 0;
  while (std::getline(lines, line)) {
    const std::vector<std::string> fields = Split(line, '\t');
    ASSERT_EQ(fields.size(), 5u) << line;
    const std::string& name = fields[0];
    const std::vector<int> rolls = ParseRolls(fields[2]);
    rolls_of_table[name].insert(rolls.begin(), rolls.end());
    ++rows;

    // Shape rows have no RangeTable to look up, so only their die is checked here; their rolls
    // join the coverage check below.
    if (const auto shape = shapes.find(name); shape != shapes.end()) {
      EXPECT_EQ(fields[1], "d" + std::to_string(shape->second->pattern_die));
      continue;
    }
    // Must stop the test: indexing an unknown name would insert a null pointer, which the next
    // line would dereference.
    ASSERT_TRUE(tables.contains(name)) << "unknown table in: " << line;
    const RangeTable& table = *tables[name];
    EXPECT_EQ(fields[1], "d" + std::to_string(table.die())) << line;
    for (const int roll : rolls) {
      testing::FixedRoll source(roll);
      Pick pick;
      table.Lookup(source, pick);
      EXPECT_EQ(pick.text, fields[3]) << name << " roll " << roll;
      EXPECT_EQ(pick.meaning, fields[4]) << name << " roll " << roll;
    }
  }

  // The loop below sees only names found in the sheet, so a table left out entirely shows up here.
  EXPECT_EQ(rolls_of_table.size(), tables.size() + shapes.size())
      << "every table and every pattern roll";
  for (const auto& [name, rolls] : rolls_of_table) {
    const int die =
        tables.contains(name) ? tables[name]->die() : shapes[name]->pattern_die;
    // For a d4 this is 1, 2, 3, 4. A roll missing, listed twice or above the die makes the two
    // multisets differ.
    std::multiset<int> every_roll;
    for (int r = 1; r <= die; ++r) every_roll.insert(r);
    EXPECT_EQ(rolls, every_roll) << name << ": each roll once";
  }
  // Counting rows also catches a lost row that lists no rolls, which the coverage check can't
  // notice.
  std::size_t table_rows = 0;
  for (const auto& [name, table] : tables) table_rows += table->rows().size();
  EXPECT_EQ(rows, table_rows + shape_rows);
}

// The newline and tabs in each pattern pin whole fields, so a row printed as 46-50 would not match
// "46-48".
TEST(DiceSheetTsvTest, HalflingRowsKeepOnlyTheRollsLeftToThem) {
  const std::array<const RaceDescription*, 1> halfling{
      &InfoFor(Race::kHalfling).description()};
  const std::string tsv = RenderDiceSheets(halfling, SheetFormat::kTsv);
  EXPECT_NE(tsv.find("\nHalfling syllables\td100\t46-48\tilli\t"),
            std::string::npos);
  EXPECT_NE(tsv.find("\nHalfling syllables\td100\t49-50\tindy\t"),
            std::string::npos);
  EXPECT_NE(tsv.find("\nHalfling shape\td20\t10-13\t"), std::string::npos);
  EXPECT_EQ(tsv.find("Gnomish"), std::string::npos);
}

std::size_t Characters(std::string_view line) {
  std::size_t count = 0;
  // Counts the bytes that start a UTF-8 character. Continuation bytes are 10xxxxxx, which shifted
  // by 6 give 2: "é" is C3 A9, giving 3 and 2, so it counts once. Without the cast, a signed char
  // would shift to a negative number and never equal 2.
  for (const char c : line) count += (static_cast<unsigned char>(c) >> 6) != 2;
  return count;
}

TEST(DiceSheetMarkdownTest, PrintsShapesStepsAndEveryTableInLines) {
  const std::string page = RenderDiceSheets(AllRaces(), SheetFormat::kMarkdown);
  std::istringstream lines(page);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_LE(Characters(line), kSheetWidth) << line;
  }
  for (const RaceInfo& race : kRaces) {
    const std::size_t heading =
        page.find("# " + std::string(race.title()) + " names\n");
    ASSERT_NE(heading, std::string::npos) << race.id();
    for (const RaceTable& table : race.description().tables) {
      const std::string section = "\n## " + std::string(table.title) + " (d" +
                                  std::to_string(table.table->die()) + ")\n";
      EXPECT_GT(page.find(section), heading) << section;
    }
  }
  // Shape bands, a wrapped step, a table row that later rows cut short.
  EXPECT_NE(page.find("| 2-12  | one word of two different syllables       |"),
            std::string::npos);
  // The line break and three spaces are part of the check: a wrapped step goes on indented under
  // its text, past the "2. ".
  EXPECT_NE(page.find("\n2. Shapes 2-20: roll d100 on Dragon syllables for "
                      "the first word's second\n   syllable, written on in "
                      "lower case;"),
            std::string::npos);
  EXPECT_NE(page.find("| 46-48 | illi     | Big, deity, greatest, power "),
            std::string::npos);
  EXPECT_NE(page.find("The translation is always \"Eshk'Varian names have "
                      "no particular meanings.\""),
            std::string::npos);
}

// A description from outside the registry, with long labels: its sheet is
// printed from the description alone and still wraps.
constexpr std::array<RangeRow, 2> kReedRows{{
    {1, 1, "sel", "Reed"},
    {2, 2, "wen", "Water"},
}};
constexpr auto kReedData = MakeTable<2, kReedRows>();
// A named constant at namespace scope, since the constexpr tables and pieces below refer to it and
// need an object of static storage.
constexpr RangeTable kReeds = kReedData.table();
constexpr std::array<RaceTable, 1> kReedTables{{
    {&kReeds, "Reedfolk syllables of the old river", "Syllable"},
}};
// The first two pieces form one word, the second barred from repeating piece 0; the third starts a
// new word. Equal labels on the first two let the sheet describe them together, as "two different
// syllables".
constexpr std::array<Piece, 3> kReedPieces{{
    Piece::Word(kReeds, "syllable of the old mother-name"),
    Piece::Continue(kReeds, "syllable of the old mother-name").DiffersFrom({0}),
    Piece::Word(kReeds, "syllable of the river-name"),
}};
// With a pattern die of 0 the shape's roll range goes unused and is left at 0 to 0.
constexpr std::array<Shape, 1> kReedShapes{{{0, 0, kReedPieces}}};
constexpr RaceDescription kReedfolk{.id = "reedfolk",
                                    .title = "Reedfolk",
                                    .tables = kReedTables,
                                    .pattern_die = 0,
                                    .shapes = kReedShapes,
                                    .fixed_translation = {}};

TEST(DiceSheetMarkdownTest, PrintsAnyDescription) {
  const std::array<const RaceDescription*, 1> races{&kReedfolk};
  const std::string page = RenderDiceSheets(races, SheetFormat::kMarkdown);
  std::istringstream lines(page);
  std::string line;
  while (std::getline(lines, line)) {
    EXPECT_LE(Characters(line), kSheetWidth) << line;
  }
  std::string flowing = page;
  // Where the lines wrap doesn't matter here, so breaks become spaces. The blank line after the
  // heading is why two spaces follow "names" in the expected text.
  std::replace(flowing.begin(), flowing.end(), '\n', ' ');
  EXPECT_TRUE(flowing.starts_with(
      "# Reedfolk names  Every name has the same shape: a word of two "
      "different syllables of the old mother-name, then a word of one "
      "syllable of the river-name."))
      << page;
  // Searched in `page`, as `flowing` has no line breaks left to mark a heading.
  EXPECT_NE(page.find("\n## Reedfolk syllables of the old river (d2)\n"),
            std::string::npos);
}

}  // namespace
}  // namespace quillmarch::cli
