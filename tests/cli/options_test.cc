#include "cli/options.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "cli/usage_error.h"
#include "tests/support/race_param.h"
#include "tests/support/test_names.h"

namespace quillmarch::cli {
namespace {

struct NumberCase {
  std::string text;
  std::optional<std::uint64_t> value;  // unset: rejected
};

std::string Label(const NumberCase& c) { return c.text; }

class SeedTest : public ::testing::TestWithParam<NumberCase> {};

// Every unsigned 64-bit number in decimal, and nothing else.
TEST_P(SeedTest, TakesUnsigned64BitNumbers) {
  const NumberCase& c = GetParam();
  if (c.value) {
    EXPECT_EQ(ParseSeed(c.text), *c.value);
    EXPECT_EQ(ParseCount(c.text), *c.value);
  } else {
    EXPECT_THROW(ParseSeed(c.text), UsageError);
    EXPECT_THROW(ParseCount(c.text), UsageError);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Boundaries, SeedTest,
    ::testing::Values(
        NumberCase{"0", 0}, NumberCase{"42", 42},
        NumberCase{"18446744073709551615", UINT64_MAX},
        NumberCase{"18446744073709551616", std::nullopt},
        NumberCase{"-1", std::nullopt}, NumberCase{"+1", std::nullopt},
        NumberCase{" 1", std::nullopt}, NumberCase{"1 ", std::nullopt},
        NumberCase{"0x10", std::nullopt}, NumberCase{"1e3", std::nullopt},
        NumberCase{"", std::nullopt}),
    testing::ByNumberedLabel());

struct QuotedCase {
  std::string text;
  std::string quoted;
};

class QuotedTest : public ::testing::TestWithParam<QuotedCase> {};

// Every message quotes user text this way: escaped so that it cannot steer
// the terminal or hide behind a NUL, and cut after 40 characters.
TEST_P(QuotedTest, EscapesAndCuts) {
  EXPECT_EQ(Quoted(GetParam().text), GetParam().quoted);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, QuotedTest,
    ::testing::Values(
        QuotedCase{"eshk'var", "'eshk'var'"},
        QuotedCase{"a\tb\nc\rd\\e", "'a\\tb\\nc\\rd\\\\e'"},
        QuotedCase{std::string("3\0 2", 4), "'3\\x00 2'"},
        QuotedCase{"\x1b[2J\x7f", "'\\x1b[2J\\x7f'"},
        QuotedCase{"\xc2\x85x", "'\\u0085x'"},
        // A byte order mark, a line separator and marks that turn text
        // around; U+202F beside them is a blank like any other.
        QuotedCase{"\xef\xbb\xbf"
                   "1\xe2\x80\xa8\xe2\x80\xae\xe2\x81\xa6\xe2\x80\xaf",
                   "'\\ufeff1\\u2028\\u202e\\u2066\xe2\x80\xaf'"},
        QuotedCase{"\xff\xc3", "'\\xff\\xc3'"},
        QuotedCase{"Dúrgol", "'Dúrgol'"},
        QuotedCase{std::string(40, 'x'), "'" + std::string(40, 'x') + "'"},
        QuotedCase{std::string(41, 'x'), "'" + std::string(40, 'x') + "...'"},
        // Characters are counted, not bytes; an escape counts as shown.
        QuotedCase{[] {
                     std::string s;
                     for (int i = 0; i < 40; ++i) s += "é";
                     return s;
                   }(),
                   [] {
                     std::string s = "'";
                     for (int i = 0; i < 40; ++i) s += "é";
                     return s + "'";
                   }()},
        QuotedCase{std::string(38, 'x') + "\t",
                   "'" + std::string(38, 'x') + "\\t'"},
        QuotedCase{std::string(39, 'x') + "\t",
                   "'" + std::string(39, 'x') + "...'"}));

// The command line read with the built-in races, those of --races and
// those of `user_folder`; the races its options point to stay.
CommandLine Parse(std::vector<const char*> args,
                  std::optional<std::filesystem::path> user_folder = {}) {
  static std::deque<RaceSource> sources;
  args.insert(args.begin(), "quillmarch-names");
  return ParseCommandLine(static_cast<int>(args.size()), args.data(),
                          sources.emplace_back(std::move(user_folder)));
}

TEST(ParseCommandLineTest, ChoosesTheMode) {
  const CommandLine batch =
      Parse({"ESHK'VAR", "-n", "7", "--seed", "9", "-f", "tsv"});
  ASSERT_TRUE(batch.options) << batch.error;
  EXPECT_EQ(batch.options->mode, Options::Mode::kBatch);
  EXPECT_EQ(batch.options->race_name, "ESHK'VAR");
  EXPECT_EQ(batch.options->race->id(), "eshkvar");
  EXPECT_EQ(batch.options->count, 7u);
  EXPECT_EQ(batch.options->seed, 9u);
  EXPECT_EQ(batch.options->format, Format::kTsv);

  const CommandLine defaults = Parse({"drow"});
  ASSERT_TRUE(defaults.options);
  EXPECT_EQ(defaults.options->count, 1u);
  EXPECT_FALSE(defaults.options->seed);
  EXPECT_EQ(defaults.options->format, Format::kText);

  const CommandLine rolls = Parse({"dragon", "--rolls", "20 1"});
  ASSERT_TRUE(rolls.options);
  EXPECT_EQ(rolls.options->mode, Options::Mode::kRolls);
  EXPECT_EQ(rolls.options->rolls, "20 1");

  const CommandLine input = Parse({"--rolls", "-", "dragon"});
  ASSERT_TRUE(input.options);
  EXPECT_EQ(input.options->mode, Options::Mode::kRollsFromInput);

  const CommandLine list = Parse({"--list"});
  ASSERT_TRUE(list.options);
  EXPECT_EQ(list.options->mode, Options::Mode::kList);

  const CommandLine shown =
      Parse({"drow", "--show-rolls", "--unique", "-n", "5"});
  ASSERT_TRUE(shown.options) << shown.error;
  EXPECT_TRUE(shown.options->show_rolls);
  EXPECT_TRUE(shown.options->unique);
  EXPECT_FALSE(defaults.options->show_rolls);
  EXPECT_FALSE(defaults.options->unique);

  const CommandLine all = Parse({"--tables", "All"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_EQ(all.options->mode, Options::Mode::kTables);
  EXPECT_TRUE(all.options->all_races);
  EXPECT_EQ(all.options->race, nullptr);
  EXPECT_EQ(all.options->sheet_format, SheetFormat::kMarkdown);

  const CommandLine one = Parse({"--tables", "eshk'var", "-f", "tsv"});
  ASSERT_TRUE(one.options) << one.error;
  EXPECT_FALSE(one.options->all_races);
  EXPECT_EQ(one.options->race_name, "eshk'var");
  EXPECT_EQ(one.options->race->id(), "eshkvar");
  EXPECT_EQ(one.options->sheet_format, SheetFormat::kTsv);
}

// A program that fills Options itself finds the race as the command line
// does, by id or title in any case; a unique batch asks for at most every
// name it has.
TEST(ResolveRaceTest, FindsTheRaceAndRefusesTooManyUniqueNames) {
  const RaceCatalog catalog;
  auto resolve = [&](Options::Mode mode, const char* race,
                     std::uint64_t count = 1, bool unique = false) {
    Options options;
    options.mode = mode;
    options.race_name = race;
    options.all_races = options.race_name == "all";
    options.count = count;
    options.unique = unique;
    ResolveRace(options, catalog);
    return options;
  };
  using Mode = Options::Mode;
  EXPECT_EQ(resolve(Mode::kBatch, "ESHK'VAR").race->id(), "eshkvar");
  EXPECT_EQ(resolve(Mode::kTables, "Drow").race->id(), "drow");
  EXPECT_EQ(resolve(Mode::kTables, "all").race, nullptr);
  EXPECT_NO_THROW(resolve(Mode::kBatch, "eshkvar", 9900, true));
  // Without --unique a batch may repeat names and be as long as asked.
  EXPECT_NO_THROW(resolve(Mode::kBatch, "eshkvar", 9901));
  try {
    resolve(Mode::kBatch, "eshkvar", 9901, true);
    ADD_FAILURE() << "no error";
  } catch (const UsageError& e) {
    EXPECT_STREQ(e.what(),
                 "--count: 9901 is more than the 9900 different Eshk'Var "
                 "names there are (--unique)");
  }
  try {
    resolve(Mode::kExport, "elf");
    ADD_FAILURE() << "no error";
  } catch (const UsageError& e) {
    EXPECT_EQ(std::string(e.what()), "--export: unknown race 'elf' (choose " +
                                         quillmarch::testing::RaceIds() + ")");
  }
}

// The race is looked up as the command line is read, among the races of
// --races and of the user's folder too, by id or title in any case; the
// options keep the text as given.
TEST(ParseCommandLineTest, FindsAFileRaceInAnyCase) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::path(::testing::TempDir()) / "options-races";
  fs::create_directories(folder / "user");
  const auto write = [](const fs::path& file, std::string_view title) {
    std::ofstream(file) << "title = \"" << title
                        << "\"\n[[shapes]]\npieces = [{ table = \"t\" }]\n"
                           "[tables.t]\ndie = 1\nrows = [[1, \"pip\", "
                           "\"Seed\"]]\n";
  };
  write(folder / "user" / "sundrak.toml", "Sun");
  // Eshk'Var's title on a file's race: a title finds the built-in race
  // first.
  write(folder / "kin.toml", "Eshk'Var");
  const auto race_of = [&](std::vector<const char*> args) -> std::string {
    const std::string kin = (folder / "kin.toml").string();
    for (const char* path : {QUILLMARCH_PIPE_QUILL_PATH, kin.c_str()}) {
      args.push_back("--races");
      args.push_back(path);
    }
    const CommandLine line = Parse(std::move(args), folder / "user");
    if (!line.options) return line.error;
    return line.options->race_name + " " +
           std::string(line.options->race->id()) + " " +
           line.options->race->source;
  };
  const std::string pipe = QUILLMARCH_PIPE_QUILL_PATH;
  EXPECT_EQ(race_of({"PIPE-QUILL"}), "PIPE-QUILL pipe-quill " + pipe);
  EXPECT_EQ(race_of({"--tables", "pipe & QUILL"}),
            "pipe & QUILL pipe-quill " + pipe);
  EXPECT_EQ(race_of({"--export", "SunDrak"}),
            "SunDrak sundrak " + (folder / "user" / "sundrak.toml").string());
  EXPECT_EQ(race_of({"ESHK'VAR"}), "ESHK'VAR eshkvar built in");
  EXPECT_EQ(race_of({"Pipe-Quil"}),
            "unknown race 'Pipe-Quil' (did you mean pipe-quill?). Try "
            "'quillmarch-names --help'.");
  fs::remove_all(folder);
}

TEST(ParseCommandLineTest, RacesAddUpAndExportStandsAlone) {
  const CommandLine line =
      Parse({"--races", "a.toml", "--list", "--races=races", "--races", "b"});
  ASSERT_TRUE(line.options) << line.error;
  EXPECT_EQ(line.options->race_paths,
            (std::vector<std::string>{"a.toml", "races", "b"}));
  const CommandLine exported =
      Parse({"--export", "pipe-quill", "--races", QUILLMARCH_PIPE_QUILL_PATH});
  ASSERT_TRUE(exported.options) << exported.error;
  EXPECT_EQ(exported.options->mode, Options::Mode::kExport);
  EXPECT_EQ(exported.options->race->id(), "pipe-quill");
  EXPECT_FALSE(Parse({"--export", "drow", "-n", "2"}).options);
  EXPECT_FALSE(Parse({"--export", "drow", "dragon"}).options);
}

// GNU style: a repeated option takes its last value, and values are taken
// in any case, as race names are.
TEST(ParseCommandLineTest, TheLastValueWinsInAnyCase) {
  const CommandLine line =
      Parse({"dragon", "-n", "5", "--count", "6", "-f", "tsv", "--format",
             "JSON", "--seed", "1", "--seed", "2", "--unique", "--unique"});
  ASSERT_TRUE(line.options) << line.error;
  EXPECT_EQ(line.options->count, 6u);
  EXPECT_EQ(line.options->format, Format::kJson);
  EXPECT_EQ(line.options->seed, 2u);
  EXPECT_TRUE(line.options->unique);

  const CommandLine rolls = Parse({"drow", "--rolls", "-", "--rolls", "3 2"});
  ASSERT_TRUE(rolls.options) << rolls.error;
  EXPECT_EQ(rolls.options->mode, Options::Mode::kRolls);
  EXPECT_EQ(rolls.options->rolls, "3 2");

  const CommandLine all = Parse({"--tables", "ALL", "-f", "TSV"});
  ASSERT_TRUE(all.options) << all.error;
  EXPECT_TRUE(all.options->all_races);
  EXPECT_EQ(all.options->sheet_format, SheetFormat::kTsv);

  const CommandLine seed = Parse({"sundrak", "--show-seed"});
  ASSERT_TRUE(seed.options) << seed.error;
  EXPECT_TRUE(seed.options->show_seed);
}

// Numbers in decimal whatever their leading zeros (CLI11's own conversion
// would read 010 as octal), only the last value of a repeated option
// checked, and each format name in any case for the way of running that
// has it.
TEST(ParseCommandLineTest, ValuesAsTheToolReadsThem) {
  const CommandLine hex = Parse({"dragon", "-n", "010", "--seed", "0x1"});
  EXPECT_EQ(hex.error,
            "--seed: '0x1' is not an unsigned 64-bit number (0 to "
            "18446744073709551615). Try 'quillmarch-names --help'.");
  const CommandLine decimal =
      Parse({"dragon", "-n", "x", "-n", "010", "--seed", "0010"});
  ASSERT_TRUE(decimal.options) << decimal.error;
  EXPECT_EQ(decimal.options->count, 10u);
  EXPECT_EQ(decimal.options->seed, 10u);

  const CommandLine sheet = Parse({"--tables", "drow", "-f", "MarkDown"});
  ASSERT_TRUE(sheet.options) << sheet.error;
  EXPECT_EQ(sheet.options->sheet_format, SheetFormat::kMarkdown);
  const CommandLine batch = Parse({"drow", "-f", "Json"});
  ASSERT_TRUE(batch.options) << batch.error;
  EXPECT_EQ(batch.options->format, Format::kJson);

  const std::string try_help = ". Try 'quillmarch-names --help'.";
  EXPECT_EQ(Parse({"--tables", "drow", "-f", "tsvx"}).error,
            "--format: 'tsvx' is no format for --tables (choose markdown, "
            "tsv, csv, html, foundry or obsidian)" +
                try_help);
  EXPECT_EQ(Parse({"drow", "-f", "markdown"}).error,
            "--format: unknown format 'markdown' (choose text, name, tsv, "
            "json, csv, html, foundry or obsidian)" +
                try_help);
}

// "--" ends the options: what follows is RACE, or one argument too many,
// whatever it looks like.
TEST(ParseCommandLineTest, TwoDashesEndTheOptions) {
  EXPECT_EQ(Parse({"-n", "2", "--", "-dragon"}).error,
            "unknown race '-dragon' (did you mean dragon?). Try "
            "'quillmarch-names --help'.");

  EXPECT_EQ(Parse({"dragon", "--", "--seed"}).error,
            "unexpected argument '--seed' (RACE is 'dragon' already). Try "
            "'quillmarch-names --help'.");
  // A second "--" is an argument like any other.
  EXPECT_EQ(Parse({"--", "dragon", "--"}).error,
            "unexpected argument '--' (RACE is 'dragon' already). Try "
            "'quillmarch-names --help'.");
}

TEST(ParseCommandLineTest, HelpFitsIn80Columns) {
  const CommandLine help = Parse({"--help"});
  std::size_t start = 0;
  while (start < help.output.size()) {
    std::size_t end = help.output.find('\n', start);
    if (end == std::string::npos) end = help.output.size();
    EXPECT_LE(end - start, 80u) << help.output.substr(start, end - start);
    start = end + 1;
  }
  // The wrapped option texts keep every word.
  EXPECT_NE(help.output.find("number of different names the race can make"),
            std::string::npos);
  EXPECT_NE(help.output.find("--show-seed"), std::string::npos);
}

TEST(ParseCommandLineTest, HelpAndVersionAreOutputNotErrors) {
  const CommandLine help = Parse({"--help"});
  EXPECT_FALSE(help.options);
  EXPECT_EQ(help.exit_code, 0);
  EXPECT_TRUE(help.error.empty());
  EXPECT_NE(help.output.find("--rolls LIST"), std::string::npos);

  const CommandLine version = Parse({"--version"});
  EXPECT_EQ(version.output, "quillmarch-names " QUILLMARCH_VERSION "\n");
}

}  // namespace
}  // namespace quillmarch::cli
