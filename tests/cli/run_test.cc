// Runs quillmarch-names in-process, through the same paths as the tool:
// batches with --show-rolls and --unique, and their rolls replayed.
#include "cli/run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/name_set.h"
#include "cli/options.h"
#include "cli/race_catalog.h"
#include "quillmarch/race_files.h"
#include "read_all.h"
#include "tests/support/test_names.h"

namespace quillmarch::cli {
namespace {

// The output lines of one run, with `input` on its standard input.
// The built-in races, as the tool finds them.
const RaceCatalog& BuiltIn() {
  static const RaceCatalog catalog;
  return catalog;
}
const ToolRace* Find(std::string_view id) { return BuiltIn().WithId(id); }

std::vector<std::string> RunLines(const Options& options,
                                  std::string_view input = {}) {
  std::FILE* in = std::tmpfile();
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  if (!input.empty()) std::fwrite(input.data(), 1, input.size(), in);
  std::rewind(in);
  EXPECT_EQ(Run(options, BuiltIn(), in, out, err), 0) << ReadAll(err);
  std::vector<std::string> lines;
  std::istringstream text(ReadAll(out));
  for (std::string line; std::getline(text, line);) lines.push_back(line);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return lines;
}

Options Batch(const ToolRace* race, std::uint64_t count, std::uint64_t seed,
              Format format) {
  Options options;
  options.race = race;
  options.count = count;
  options.seed = seed;
  options.format = format;
  return options;
}

// The rolls a line shows, as --rolls takes them: the third tsv column, or
// what the brackets at the end of a text or name line hold.
std::string RollsOf(const std::string& line, Format format) {
  if (format == Format::kTsv) return line.substr(line.rfind('\t') + 1);
  const std::size_t open = line.rfind(" [");
  EXPECT_EQ(line.back(), ']') << line;
  return line.substr(open + 2, line.size() - open - 3);
}

struct RoundTrip {
  Format format;
  bool unique;
};

std::string Label(const RoundTrip& c) {
  const char* format = c.format == Format::kTsv    ? "tsv"
                       : c.format == Format::kText ? "text"
                       : c.format == Format::kName ? "name"
                                                   : "json";
  return std::string(format) + (c.unique ? " unique" : "");
}
void PrintTo(const RoundTrip& c, std::ostream* os) { *os << Label(c); }

class ShowRollsTest : public ::testing::TestWithParam<RoundTrip> {};

// Every name of a seeded batch, its rolls fed back to --rolls -, comes out
// again exactly: the same name, translation and rolls. The batch holds
// every pattern roll of the race, so every shape makes the trip.
// Replaying the shown rolls gives the same names.
TEST_P(ShowRollsTest, ReplayGivesTheSameNames) {
  const auto [format, unique] = GetParam();
  for (const ToolRace* race : BuiltIn().races()) {
    SCOPED_TRACE(race->id());
    // A race with fewer names gives them all.
    const std::uint64_t count =
        std::min<std::uint64_t>(3000, NameCount(*race).value_or(3000));
    Options batch = Batch(race, count, 17, format);
    batch.show_rolls = true;
    batch.unique = unique;
    const std::vector<std::string> names = RunLines(batch);
    ASSERT_EQ(names.size(), count);

    std::string rolls;
    std::set<std::string> pattern_rolls;
    for (const std::string& line : names) {
      const std::string list = RollsOf(line, format);
      rolls += list + "\n";
      pattern_rolls.insert(list.substr(0, list.find(',')));
    }
    const int pattern_die = race->description->pattern_die;
    if (pattern_die > 0) {
      EXPECT_EQ(pattern_rolls.size(), static_cast<std::size_t>(pattern_die));
    }

    Options replay;
    replay.mode = Options::Mode::kRollsFromInput;
    replay.race = race;
    replay.format = format;
    replay.show_rolls = true;
    EXPECT_EQ(RunLines(replay, rolls), names);
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, ShowRollsTest,
                         ::testing::Values(RoundTrip{Format::kTsv, false},
                                           RoundTrip{Format::kText, false},
                                           RoundTrip{Format::kName, true}),
                         testing::ByLabel());

TEST(ShowRollsTest, ShowingTheRollsChangesNoName) {
  Options shown = Batch(Find("drow"), 500, 3, Format::kTsv);
  shown.show_rolls = true;
  const std::vector<std::string> with = RunLines(shown);
  const std::vector<std::string> without =
      RunLines(Batch(Find("drow"), 500, 3, Format::kTsv));
  ASSERT_EQ(with.size(), without.size());
  for (std::size_t i = 0; i < with.size(); ++i) {
    EXPECT_EQ(with[i].substr(0, with[i].rfind('\t')), without[i]);
  }
}

TEST(UniqueTest, AllEshkVarNamesOnceEachTheSameForTheSameSeed) {
  Options options = Batch(Find("eshkvar"), 9900, 1, Format::kName);
  options.unique = true;
  const std::vector<std::string> names = RunLines(options);
  ASSERT_EQ(names.size(), 9900u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 9900u);
  EXPECT_EQ(RunLines(options), names);
  options.seed = 2;
  EXPECT_NE(RunLines(options), names);
}

// A unique batch is the plain batch of the same seed with every name that
// came before left out.
TEST(UniqueTest, SkipsRepeatsOfThePlainBatchInOrder) {
  const std::vector<std::string> plain =
      RunLines(Batch(Find("halfling"), 20000, 4, Format::kText));
  std::vector<std::string> first_times;
  std::set<std::string> seen;
  for (const std::string& line : plain) {
    const std::string name = line.substr(0, line.find(": (Translation - "));
    if (seen.insert(name).second) first_times.push_back(line);
  }
  ASSERT_LT(first_times.size(), plain.size()) << "no repeat to skip";
  ASSERT_GE(first_times.size(), 3000u);
  first_times.resize(3000);

  Options unique = Batch(Find("halfling"), 3000, 4, Format::kText);
  unique.unique = true;
  EXPECT_EQ(RunLines(unique), first_times);
}

struct UniqueCase {
  const char* race;
  std::uint64_t count;
};

void PrintTo(const UniqueCase& c, std::ostream* os) { *os << c.race; }

class UniqueFormatsTest : public ::testing::TestWithParam<UniqueCase> {};

// In every format of a line a name, with its rolls or not, a unique batch
// is the plain batch of the same seed with every line whose name came
// before left out, header and all: by the draws' bits alone (Halfling),
// the bits and then the names (Drow), and the names alone (a few Dragon
// names, whose bits would cost more than the names).
TEST_P(UniqueFormatsTest, IsThePlainBatchWithRepeatedNamesLeftOut) {
  const UniqueCase& c = GetParam();
  const ToolRace* race = Find(c.race);
  const std::uint64_t draws = 4 * c.count;
  // The names of the plain batch, one a line in every format.
  std::vector<std::string> names;
  for (const std::string& line :
       RunLines(Batch(race, draws, 9, Format::kTsv))) {
    names.push_back(line.substr(0, line.find('\t')));
  }
  for (const Format format : {Format::kName, Format::kTsv, Format::kText,
                              Format::kJson, Format::kCsv}) {
    for (const bool show_rolls : {false, true}) {
      SCOPED_TRACE("format " + std::to_string(static_cast<int>(format)) +
                   (show_rolls ? " with rolls" : ""));
      Options plain = Batch(race, draws, 9, format);
      plain.show_rolls = show_rolls;
      const std::vector<std::string> lines = RunLines(plain);
      const std::size_t header = format == Format::kCsv ? 1 : 0;
      ASSERT_EQ(lines.size(), header + draws);
      std::vector<std::string> expected(lines.begin(), lines.begin() + header);
      std::set<std::string> seen;
      for (std::size_t i = 0; i < draws && expected.size() < header + c.count;
           ++i) {
        if (seen.insert(names[i]).second) {
          expected.push_back(lines[header + i]);
        }
      }
      ASSERT_EQ(expected.size(), header + c.count) << "too few names drawn";
      Options unique = plain;
      unique.count = c.count;
      unique.unique = true;
      EXPECT_EQ(RunLines(unique), expected);
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, UniqueFormatsTest,
                         ::testing::Values(UniqueCase{"halfling", 4000},
                                           UniqueCase{"drow", 4000},
                                           UniqueCase{"dragon", 2000}),
                         [](const auto& c) {
                           return std::string(c.param.race);
                         });

// A race whose names cannot be counted: one word of `pieces` pieces "a" or
// "aa", too many spellings to count, though they spell only pieces + 1
// names, and the longest and shortest of them about once in 2^pieces
// names. Of 27 pieces a unique batch keeps its names alone; of 25 the bits
// of its draws, 4 MiB, tell repeated draws first.
std::string ManyA(int pieces) {
  std::string text = "title = \"Many a\"\n[[shapes]]\npieces = [\n";
  text += "  { table = \"a\" },\n";
  for (int i = 1; i < pieces; ++i) {
    text += "  { table = \"a\", join = \"continue\" },\n";
  }
  text +=
      "]\n[tables.a]\ndie = 2\nrows = [[1, \"a\", \"A\"], [2, \"aa\", "
      "\"Double a\"]]\n";
  return text;
}

class GiveUpTest : public ::testing::TestWithParam<int> {};

TEST_P(GiveUpTest,
       ARaceWhoseNamesCannotBeCountedGivesUpInsteadOfDrawingForEver) {
  const int pieces = GetParam();
  RaceFileResult loaded = LoadRaceText(ManyA(pieces), "many-a");
  ASSERT_TRUE(loaded) << loaded.error.ToString();
  RaceCatalog catalog;
  catalog.Add(std::move(*loaded.race));
  const ToolRace* race = catalog.WithId("many-a");
  ASSERT_NE(race, nullptr);
  ASSERT_FALSE(NameCount(*race));
  const auto names = static_cast<std::uint64_t>(pieces + 1);
  EXPECT_EQ(KeyingFor(*race->description, std::nullopt, names).keys,
            pieces == 25 ? UniqueKeys::kDrawsAndNames : UniqueKeys::kNames);

  constexpr std::uint64_t kAfter = 20000;
  for (const bool show_rolls : {false, true}) {
    SCOPED_TRACE(show_rolls);
    Options options = Batch(race, names, 1, Format::kName);
    options.unique = true;
    options.show_rolls = show_rolls;
    options.give_up_after = kAfter;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(cli::Run(options, catalog, stdin, out, err), 2);
    const std::string message = ReadAll(err);
    EXPECT_EQ(message.rfind("quillmarch-names: --unique: ", 0), 0u) << message;
    EXPECT_NE(message.find(" without a new one; "), std::string::npos);
    EXPECT_TRUE(message.ends_with("so ask for fewer than " +
                                  std::to_string(names) + "\n"))
        << message;
    unsigned long long found = 0;
    unsigned long long drawn = 0;
    ASSERT_EQ(std::sscanf(message.c_str(),
                          "quillmarch-names: --unique: %llu different names "
                          "turned up in %llu draws",
                          &found, &drawn),
              2)
        << message;
    // The names found stay printed, each once.
    std::istringstream lines(ReadAll(out));
    std::set<std::string> printed;
    std::size_t count = 0;
    for (std::string line; std::getline(lines, line); ++count) {
      printed.insert(line.substr(0, line.find(' ')));
    }
    EXPECT_GE(count, 15u);
    EXPECT_LT(count, names);
    EXPECT_EQ(printed.size(), count);
    EXPECT_EQ(found, count);
    std::fclose(out);
    std::fclose(err);

    // The plain batch of as many draws: the found names in them, the last
    // new one just before the last kAfter draws.
    Options plain = Batch(race, drawn, 1, Format::kName);
    std::FILE* plain_out = std::tmpfile();
    std::FILE* plain_err = std::tmpfile();
    ASSERT_EQ(cli::Run(plain, catalog, stdin, plain_out, plain_err), 0);
    std::istringstream plain_lines(ReadAll(plain_out));
    std::set<std::string> seen;
    std::uint64_t last_new = 0;
    std::uint64_t i = 0;
    for (std::string line; std::getline(plain_lines, line); ++i) {
      if (seen.insert(line).second) last_new = i;
    }
    EXPECT_EQ(i, drawn);
    EXPECT_EQ(seen, printed);
    EXPECT_EQ(last_new + 1 + kAfter, drawn);
    std::fclose(plain_out);
    std::fclose(plain_err);
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, GiveUpTest, ::testing::Values(27, 25));

// A table of names is written once its rows are known: a unique batch
// that gives up has a table of the names it found, whose die is as large
// as the rows are many.
TEST(GiveUpTableTest, TheTableOfTheNamesFoundHasADieOfTheirNumber) {
  RaceFileResult loaded = LoadRaceText(ManyA(25), "many-a");
  ASSERT_TRUE(loaded) << loaded.error.ToString();
  RaceCatalog catalog;
  catalog.Add(std::move(*loaded.race));
  const ToolRace* race = catalog.WithId("many-a");
  ASSERT_NE(race, nullptr);
  struct TableCase {
    Format format;
    std::string_view row;  // what begins each row
    std::string die;       // where the die is named, before its number
  };
  for (const TableCase& c :
       {TableCase{Format::kFoundry, "\"range\"", "\"formula\": \"1d"},
        TableCase{Format::kObsidian, ": (Translation - ", "| dice: 1d"},
        TableCase{Format::kHtml, "<td class=\"roll\">", "Roll a d"}}) {
    Options options = Batch(race, 40, 1, c.format);
    options.unique = true;
    options.give_up_after = 20000;
    std::FILE* out = std::tmpfile();
    std::FILE* err = std::tmpfile();
    EXPECT_EQ(cli::Run(options, catalog, stdin, out, err), 2);
    unsigned long long found = 0;
    ASSERT_EQ(
        std::sscanf(ReadAll(err).c_str(),
                    "quillmarch-names: --unique: %llu different names", &found),
        1);
    const std::string table = ReadAll(out);
    std::size_t rows = 0;
    for (std::size_t at = table.find(c.row); at != std::string::npos;
         at = table.find(c.row, at + 1)) {
      ++rows;
    }
    EXPECT_EQ(rows, found) << table;
    EXPECT_NE(table.find(c.die + std::to_string(found)), std::string::npos)
        << table;
    EXPECT_EQ(table.find(c.die + "40"), std::string::npos) << table;
    std::fclose(out);
    std::fclose(err);
  }
}

}  // namespace
}  // namespace quillmarch::cli
