// Runs the built quillmarch-names as a user does and checks what it prints
// and how it exits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "plain_csv.h"
#include "quillmarch/races.h"
#include "read_all.h"
#include "sheet_readers.h"
#include "tests/support/race_param.h"
#include "tests/support/test_names.h"

namespace {

using quillmarch::cli::ReadAll;

// Serves both as the path to execute and as the tool's argv[0].
constexpr const char* kTool = QUILLMARCH_NAMES_PATH;

struct Result {
  int status = -1;  // the exit status, or minus the signal that ended it
  std::string out;
  std::string err;
};

// Folds both ways to end into one number: exit status 2 gives 2, and death by signal 11 gives -11.
// The value -1000 marks a wait status that is neither, well away from the signal numbers.
int StatusOf(int wait_status) {
  if (WIFEXITED(wait_status)) return WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) return -WTERMSIG(wait_status);
  return -1000;
}

// The tool's XDG_CONFIG_HOME: an empty folder, so that no user's races are
// read, unless a test gives its own.
std::string& ConfigHome() {
  // Made once, and removed when the tests end.
  struct Empty {
    // The folder this object created, empty if that failed. It is kept apart from path because
    // tests change path, and the destructor must remove its own folder and not a test's.
    std::string made;
    std::string path;
    Empty() {
      // mkdtemp writes the real name over the X's, so this has to be a writable array and not a
      // pointer to a literal.
      char name[] = "/tmp/quillmarch-tool-test-XXXXXX";
      made = mkdtemp(name) ? name : "";
      path = made.empty() ? "/nonexistent" : made;
    }
    ~Empty() {
      // rmdir removes an empty folder only, so anything left in it keeps the folder in place.
      if (!made.empty()) rmdir(made.c_str());
    }
  };
  // A reference to the path is returned, so a caller can assign a new one; ScopedConfigHome does
  // that and puts the old one back.
  static Empty home;
  return home.path;
}

// Starts the tool with the given standard streams, its address space
// limited to `memory_limit` bytes unless 0; returns its pid.
pid_t Start(const std::vector<std::string>& args, int in, int out, int err,
            rlim_t memory_limit = 0) {
  // execv wants an array of char pointers that are not const. They point into the caller's
  // strings, which outlive the fork, so nothing is copied.
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(kTool));
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  // execv finds the end of the arguments by this null pointer.
  argv.push_back(nullptr);
  // Made here, in the test, not in each child.
  const std::string config_home = ConfigHome();
  const pid_t pid = fork();
  if (pid == 0) {
    if (memory_limit > 0) {
      // Soft and hard limit are set alike, so an unprivileged tool cannot raise its limit again.
      const rlimit limit{memory_limit, memory_limit};
      setrlimit(RLIMIT_AS, &limit);
    }
    setenv("XDG_CONFIG_HOME", config_home.c_str(), 1);
    // The copies made by dup2 do not inherit close-on-exec, so the three streams stay open in the
    // tool even when the descriptors passed in carry that flag.
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    // Returns only if the tool could not be started.
    execv(kTool, argv.data());
    // _exit skips the destructors and stream buffers the child copied from the test; with exit,
    // the child could remove the shared config folder while the test still needs it. 127 is what
    // shells give for a command not found.
    _exit(127);
  }
  return pid;
}

// Runs the tool to completion; `stdout_path` sends its output to a file
// such as /dev/full instead of capturing it, `stdin_path` reads a file such
// as /dev/zero instead of `input`.
Result RunTool(const std::vector<std::string>& args,
               std::string_view input = {}, const char* stdout_path = nullptr,
               const char* stdin_path = nullptr, rlim_t memory_limit = 0) {
  // Temporary files are used and not pipes, so the tool can write any amount to both outputs while
  // the test just waits; a full pipe that nobody reads would block it.
  std::FILE* in = stdin_path ? std::fopen(stdin_path, "r") : std::tmpfile();
  std::FILE* out = stdout_path ? std::fopen(stdout_path, "w") : std::tmpfile();
  std::FILE* err = std::tmpfile();
  Result result;
  if (in == nullptr || out == nullptr || err == nullptr) {
    ADD_FAILURE() << "cannot open the tool's streams";
    return result;
  }
  if (!input.empty()) std::fwrite(input.data(), 1, input.size(), in);
  if (!stdin_path) {
    // The child works on the descriptor, not on this buffered stream, and shares its offset. The
    // bytes must be flushed out and the offset set back to 0 before the fork, or the tool would
    // find the end of the file.
    std::fflush(in);
    std::rewind(in);
  }
  const pid_t pid =
      Start(args, fileno(in), fileno(out), fileno(err), memory_limit);
  int wait_status = 0;
  // The output files are read after this wait, when the tool can add nothing more to them.
  waitpid(pid, &wait_status, 0);
  result.status = StatusOf(wait_status);
  // With a stdout_path the output went elsewhere, so result.out stays empty.
  if (!stdout_path) result.out = ReadAll(out);
  result.err = ReadAll(err);
  std::fclose(in);
  std::fclose(out);
  std::fclose(err);
  return result;
}

// A last line counts with or without its LF: "a\nb" and "a\nb\n" both give two lines, and empty
// text gives none. A CR before the LF stays in the line.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// --- One name from given rolls, in each format ---------------------------

struct NameCase {
  // The command line after the tool's name; out below is the whole expected output, with its line
  // end.
  std::vector<std::string> args;
  std::string out;
};

// Joins the arguments to name a case; ExportedRaceTest also uses it for its traces.
std::string Label(const NameCase& c) {
  std::string label;
  for (const std::string& arg : c.args) label += arg + ' ';
  return label;
}

// GoogleTest finds this overload by the argument's type and prints the command line; without it a
// failure would show the raw bytes of the struct.
void PrintTo(const NameCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << arg << ' ';
}

class RollsTest : public ::testing::TestWithParam<NameCase> {};

// The status is checked along with standard error, so a refused list shows its reason in the
// failure.
TEST_P(RollsTest, PrintTheirName) {
  const Result r = RunTool(GetParam().args);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, GetParam().out);
  EXPECT_EQ(r.err, "");
}

// Between them the cases vary the race's letter case, the separators of the list (blanks, commas
// or both), the short and long option, and the format. In the last one the race is asked for by
// its title, with an apostrophe, and json still gives the id eshkvar.
INSTANTIATE_TEST_SUITE_P(
    Formats, RollsTest,
    ::testing::Values(
        NameCase{{"gnomish", "--rolls", "3 2"},
                 "Arum: (Translation - Arum = Great, hero, heroic, "
                 "mighty).\n"},
        NameCase{{"dragon", "--rolls", "20,3,16,72,72,98"},
                 "Agyrtatar Ruwyr: (Translation - Agyrt = Ancient, elder, "
                 "first, old. atar = Fang, feed, gnaw, tooth. Ru = Friend, "
                 "kin, good, morale. wyr = Clever, serpent, sly).\n"},
        NameCase{{"Gnomish", "--rolls", "9, 41, 9, 17", "--format", "name"},
                 "Garbar, Stone/stout\n"},
        NameCase{{"GNOMISH", "-f", "tsv", "--rolls", "6 41 10"},
                 "Garbar\tGar = Father/mother, first, honoured. bar = "
                 "Disguised, false, hidden, shadow\n"},
        NameCase{{"sundrak", "--rolls", "1 1 3", "-f", "json"},
                 "{\"race\":\"sundrak\",\"name\":\"Abazôrî ôht' Agân\","
                 "\"translation\":\"Abazôrî = Steel sands. ôht' = son of. "
                 "Agân = Morning fire\"}\n"},
        NameCase{{"eshk'var", "--rolls", "33 33 61", "-f", "json"},
                 "{\"race\":\"eshkvar\",\"name\":\"Ghothmar Nazgash\","
                 "\"translation\":\"Eshk'Varian names have no particular "
                 "meanings.\"}\n"}),
    quillmarch::testing::ByNumberedLabel());

// --- Batches -------------------------------------------------------------

TEST(BatchTest, TheSameSeedGivesTheSameNames) {
  const Result first = RunTool({"halfling", "--seed", "42", "--count", "200"});
  const Result again = RunTool({"halfling", "--seed", "42", "--count", "200"});
  const Result fewer = RunTool({"halfling", "--seed", "42", "-n", "20"});
  const Result other = RunTool({"halfling", "--seed", "43", "--count", "200"});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(Lines(first.out).size(), 200u);
  EXPECT_EQ(again.out, first.out);
  // A smaller count with the same seed must give the beginning of the larger batch, so the count
  // may not influence the draws.
  EXPECT_EQ(first.out.substr(0, fewer.out.size()), fewer.out);
  EXPECT_NE(other.out, first.out);
  // 2^64 - 1, the largest seed accepted; the Numbers cases below refuse the next one.
  EXPECT_EQ(RunTool({"drow", "--seed", "18446744073709551615"}).status, 0);
}

// Guards against a fixed default seed: two batches of 20 names that agree in full would show one.
TEST(BatchTest, WithoutASeedRunsDiffer) {
  const Result a = RunTool({"dragon", "-n", "20", "-f", "name"});
  const Result b = RunTool({"dragon", "-n", "20", "-f", "name"});
  ASSERT_EQ(a.status, 0) << a.err;
  EXPECT_EQ(Lines(a.out).size(), 20u);
  EXPECT_NE(a.out, b.out);
  // Nor does one batch repeat itself.
  const std::vector<std::string> names = Lines(a.out);
  // More than 15 different names out of 20 leaves room for a few chance repeats, which a batch
  // without --unique may hold.
  EXPECT_GT(std::set<std::string>(names.begin(), names.end()).size(), 15u);
}

// Zero is a valid count for lines of names and gives empty output with status 0; the table format
// html refuses it, as a case of TableFormats shows.
TEST(BatchTest, CountZeroPrintsNothing) {
  const Result r = RunTool({"gnomish", "--count", "0"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "");
}

// Every format shows the same names of one seed; checked for every race,
// so each generator runs through the batch path.
TEST(BatchTest, FormatsAgreeLineByLine) {
  for (const quillmarch::RaceInfo& info : quillmarch::kRaces) {
    const std::string race(info.id());
    SCOPED_TRACE(race);
    // Without --format, so running it as it stands also checks that text is the default.
    const std::vector<std::string> base = {race, "--seed", "7", "-n", "300"};
    // Runs the same batch in another format. Its check is not fatal inside a lambda that returns a
    // value; the ASSERTs on the sizes below stop the test if a run failed.
    auto with = [&](const char* format) {
      std::vector<std::string> args = base;
      args.insert(args.end(), {"--format", format});
      const Result r = RunTool(args);
      EXPECT_EQ(r.status, 0) << r.err;
      return Lines(r.out);
    };
    const auto text = Lines(RunTool(base).out);
    const auto name = with("name");
    const auto tsv = with("tsv");
    const auto json = with("json");
    // These are fatal because the loop below indexes all four lists by the same i.
    ASSERT_EQ(tsv.size(), 300u);
    ASSERT_EQ(text.size(), 300u);
    ASSERT_EQ(name.size(), 300u);
    ASSERT_EQ(json.size(), 300u);
    for (std::size_t i = 0; i < tsv.size(); ++i) {
      // The tsv line is the source of the name and translation from which the other three formats
      // are rebuilt.
      const std::size_t tab = tsv[i].find('\t');
      ASSERT_NE(tab, std::string::npos) << tsv[i];
      const std::string n = tsv[i].substr(0, tab);
      const std::string t = tsv[i].substr(tab + 1);
      ASSERT_FALSE(n.empty());
      ASSERT_FALSE(t.empty());
      EXPECT_EQ(name[i], n);
      EXPECT_EQ(text[i], n + ": (Translation - " + t + ").");
      // ordered_json keeps the keys as they were printed, so comparing the dumps also checks their
      // order: race, name, translation.
      const auto object = nlohmann::ordered_json::parse(json[i]);
      EXPECT_EQ(object.dump(),
                nlohmann::ordered_json(
                    {{"race", race}, {"name", n}, {"translation", t}})
                    .dump());
    }
  }
}

TEST(BatchTest, ARepeatedOptionTakesItsLastValue) {
  // -n 5 gives way to 6, and tsv to name although the two are spelled -f and --format. The missing
  // tab proves the second, and NAME shows that formats match in any case.
  const Result r = RunTool({"gnomish", "-n", "5", "-n", "6", "-f", "tsv",
                            "--format", "NAME", "--seed", "1"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(Lines(r.out).size(), 6u);
  EXPECT_EQ(r.out.find('\t'), std::string::npos);
  const Result dice =
      RunTool({"halfling", "--rolls",
               "D20 12, d100 55, D100 54, d100 56, d100 1", "-f", "Name"});
  // The marks D20 and d100 are accepted in either case; the name that comes out is the one these
  // five rolls make.
  EXPECT_EQ(dice.status, 0) << dice.err;
  EXPECT_EQ(dice.out, "Kal Kalarv\n");
}

// The seed of an unseeded batch, on standard error when asked, makes the
// batch again.
TEST(BatchTest, TheShownSeedRepeatsTheBatch) {
  // The variable holds either option in turn: the seed must repeat a batch that shows its rolls as
  // well as one that refuses repeats.
  for (const char* unique : {"--show-rolls", "--unique"}) {
    SCOPED_TRACE(unique);
    const Result first =
        RunTool({"drow", "-n", "40", "--show-seed", unique, "-f", "tsv"});
    ASSERT_EQ(first.status, 0) << first.err;
    std::smatch seed;
    // regex_match has to match all of standard error, so the seed line must be the only thing
    // there. The groups in seed point into first.err, which therefore must stay unchanged while
    // they are used.
    ASSERT_TRUE(std::regex_match(
        first.err, seed, std::regex("quillmarch-names: seed ([0-9]+)\n")))
        << first.err;
    // The second run gives the seed and leaves out --show-seed, so its standard error must be
    // empty.
    const Result again =
        RunTool({"drow", "-n", "40", "--seed", seed[1], unique, "-f", "tsv"});
    EXPECT_EQ(again.out, first.out);
    EXPECT_EQ(again.err, "");
  }
}

// --- The other commands --------------------------------------------------

TEST(CommandsTest, ListVersionAndHelp) {
  // The id first, so that `cut -f1` gives the ids; then the number of
  // different names, then where the race is from.
  const Result list = RunTool({"--list"});
  EXPECT_EQ(list.status, 0);
  std::string ids;
  for (const std::string& line : Lines(list.out)) {
    const std::size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    const std::size_t second = line.find('\t', tab + 1);
    ASSERT_NE(second, std::string::npos) << line;
    // If the first character that is no digit stands right after the tab, the count is empty. The
    // next check then requires digits all the way to the second tab.
    ASSERT_NE(line.find_first_not_of("0123456789", tab + 1), tab + 1) << line;
    EXPECT_EQ(line.find_first_not_of("0123456789", tab + 1), second) << line;
    // Holds because the config folder is empty, so no race comes from a file.
    EXPECT_EQ(line.substr(second + 1), "built in");
    ids += line.substr(0, tab) + "\n";
  }
  // The six races of 1.0 first, in their order; a later one after them.
  EXPECT_TRUE(
      ids.starts_with("gnomish\nhalfling\ndragon\nsundrak\neshkvar\ndrow\n"))
      << ids;
  // The leading line feed ties the match to the start of a line, so eshkvar cannot match as the
  // end of a longer id.
  EXPECT_NE(list.out.find("\neshkvar\t9900\tbuilt in\n"), std::string::npos);

  const Result version = RunTool({"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "quillmarch-names " QUILLMARCH_VERSION "\n");

  const Result help = RunTool({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(help.err, "");
  // Samples of the help text, not all of it; each must occur somewhere, in no set order.
  for (const char* text :
       {"Usage: quillmarch-names RACE [--count N]", "--rolls LIST", "--list",
        "--seed S", "-f,--format FORMAT", "-n,--count N", "eshkvar",
        "--tables RACE", "--show-rolls", "--unique", "takes long"}) {
    EXPECT_NE(help.out.find(text), std::string::npos) << text;
  }
}

// --- The rolls behind a name, and batches without repeats -----------------

// The rolls a line shows, pasted back to --rolls as printed (brackets and
// die names, tsv's column, json's array), give the line again: one at a
// time and a line each on standard input.
TEST(ShowRollsToolTest, ShownRollsReplayToTheSameLines) {
  // The way a line shows its rolls differs by format, and so does the way the test cuts them out.
  for (const char* format : {"text", "name", "tsv", "json"}) {
    SCOPED_TRACE(format);
    const Result batch = RunTool(
        {"dragon", "--seed", "3", "-n", "50", "--show-rolls", "-f", format});
    ASSERT_EQ(batch.status, 0) << batch.err;
    std::string rolls;
    for (const std::string& line : Lines(batch.out)) {
      // Wrapped because comparing two char pointers with == would compare addresses, not letters.
      const std::string_view name(format);
      // In tsv the rolls follow the last tab; in json they are an array, dumped back to text with
      // its brackets; in text and name they are the bracketed list after the last " [", with the
      // bracket kept.
      rolls += name == "tsv"    ? line.substr(line.rfind('\t') + 1)
               : name == "json" ? nlohmann::json::parse(line)["rolls"].dump()
                                : line.substr(line.rfind(" [") + 1);
      rolls += '\n';
    }
    // "-" makes the tool read the lists from standard input, one name a line, so the whole batch
    // must come back in order.
    const Result replay = RunTool(
        {"dragon", "--rolls", "-", "--show-rolls", "-f", format}, rolls);
    EXPECT_EQ(replay.status, 0) << replay.err;
    EXPECT_EQ(replay.out, batch.out);
    // The same list as an argument takes another way in, so the first line is tried there as well.
    const std::string first = Lines(rolls).front();
    const Result one =
        RunTool({"dragon", "--rolls", first, "--show-rolls", "-f", format});
    EXPECT_EQ(one.status, 0) << one.err;
    EXPECT_EQ(one.out, Lines(batch.out).front() + "\n");
  }
  const Result one =
      RunTool({"dragon", "--rolls", "20,3,16,72,72,98", "--show-rolls"});
  // The plain list "20,3,16,72,72,98" comes back with the die of each roll named, which is the
  // form the replay above pastes in.
  EXPECT_EQ(one.out,
            "Agyrtatar Ruwyr: (Translation - Agyrt = Ancient, elder, first, "
            "old. atar = Fang, feed, gnaw, tooth. Ru = Friend, kin, good, "
            "morale. wyr = Clever, serpent, sly). [d20 20, d100 3, d100 16, "
            "d100 72, d100 72, d100 98]\n");
}

// The count equals the number of different names, so the draw has to find every one, down to the
// last. One more is refused in the Unique cases.
TEST(UniqueToolTest, EveryEshkVarNameOnceAndNoMore) {
  const Result all = RunTool(
      {"eshkvar", "--unique", "--count", "9900", "--seed", "8", "-f", "name"});
  ASSERT_EQ(all.status, 0) << all.err;
  const std::vector<std::string> names = Lines(all.out);
  EXPECT_EQ(names.size(), 9900u);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 9900u);
  // No progress line where standard error is no terminal.
  EXPECT_EQ(all.err, "");
}

// Memory that runs out is reported and fails the run, never passes for
// success: every Drow name, which two draws can spell alike, so that the
// batch keeps the names.
TEST(UniqueToolTest, OutOfMemoryIsAnErrorWithStatus1) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer reserves more address space than the "
                  "limit";
#else
  // 128 shifted left by 20 is 134217728 bytes, or 128 MiB of address space for more than six
  // million names. Output goes to /dev/null so that the names themselves fill no temporary file.
  const Result r = RunTool({"drow", "--unique", "-n", "6401237", "-f", "name"},
                           {}, "/dev/null", nullptr, rlim_t{128} << 20);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "quillmarch-names: out of memory\n");
#endif
}

// --- Dice sheets ---------------------------------------------------------

TEST(TablesTest, PrintsTheSheetOfOneRaceOrOfAll) {
  const Result halfling = RunTool({"--tables", "halfling"});
  EXPECT_EQ(halfling.status, 0) << halfling.err;
  // rfind with position 0 can match at the start alone, so the sheet must open with this heading.
  EXPECT_EQ(halfling.out.rfind("# Halfling names\n", 0), 0u);
  EXPECT_NE(halfling.out.find("\n| 46-48 | illi "), std::string::npos);
  // The sheet of one race must not mention another.
  EXPECT_EQ(halfling.out.find("Dragon"), std::string::npos);

  const Result all = RunTool({"--tables", "all", "--format", "tsv"});
  EXPECT_EQ(all.status, 0) << all.err;
  const std::vector<std::string> lines = Lines(all.out);
  // Fatal, since the header is read from lines[0] next.
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0], "table\tdie\trolls\ttext\tmeaning");
  EXPECT_NE(
      all.out.find("\nDrow epithet suffixes\td19\t19\tyn\tthe Honoured\n"),
      std::string::npos);
  // This row has no meaning, and its last column is still there: a tab stands before the line
  // feed.
  EXPECT_NE(all.out.find("\nGnomish shape\td10\t1-4\tone syllable\t\n"),
            std::string::npos);
}

// --- Rolls from standard input -------------------------------------------

TEST(RollsFromInputTest, OneNamePerLineSkippingBlankLinesAndNotes) {
  // Nine lines that give three names. Skipped are a note, an empty line, a line of blanks and a
  // tab, an indented note and a bare "#". The list before "\r\n" is read without its CR, and the
  // last line needs no line feed.
  const Result r = RunTool(
      {"gnomish", "--rolls", "-", "--format", "name"},
      "# the party\n3 2\n\n  \t\n  # Garbar, twice\n6,41,10\r\n#\n9 41 9 17");
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Arum\nGarbar\nGarbar, Stone/stout\n");
  EXPECT_EQ(r.err, "");
}

// The message gives the line's number in the file, notes counted.
TEST(RollsFromInputTest, TheFirstBadLineStopsTheRun) {
  const Result r = RunTool({"gnomish", "--rolls", "-", "-f", "name"},
                           "3 2\n# a note\n\n6 41 10\n3 0\n3 2\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "Arum\nGarbar\n");
  EXPECT_EQ(r.err,
            "quillmarch-names: standard input, line 5: roll 0 at position 2 "
            "is not on a d100 (the syllable roll), which rolls 1 to 100\n");
}

// Lines are read up to 4096 bytes, in constant memory: a longer one, even
// of blanks, is an error at its number, after the names of the lines
// before; nothing after it is dropped in silence.
TEST(RollsFromInputTest, ALineLongerThanTheLimitIsAnError) {
  // "27,92" takes 5 bytes, so 4091 blanks bring the line to exactly 4096. The line feed added
  // afterwards does not count towards the limit.
  const std::string longest = "27,92" + std::string(4096 - 5, ' ');
  const Result fits =
      RunTool({"eshkvar", "--rolls", "-", "-f", "name"}, longest + "\n45,98");
  EXPECT_EQ(fits.status, 0) << fits.err;
  EXPECT_EQ(fits.out, "Dúrgol Urgam\nLarkú Zandar\n");

  const Result over = RunTool({"eshkvar", "--rolls", "-", "-f", "name"},
                              "27,92\n" + longest + " \n45,98\n");
  EXPECT_EQ(over.status, 2);
  EXPECT_EQ(over.out, "Dúrgol Urgam\n");
  EXPECT_EQ(over.err,
            "quillmarch-names: standard input, line 2: the line is longer "
            "than 4096 bytes\n");

  // /dev/zero never ends and holds no line feed, so the run can finish only because reading stops
  // at the limit.
  const Result zeros =
      RunTool({"eshkvar", "--rolls", "-"}, {}, nullptr, "/dev/zero");
  EXPECT_EQ(zeros.status, 2);
  EXPECT_EQ(zeros.err,
            "quillmarch-names: standard input, line 1: the line is longer "
            "than 4096 bytes\n");
}

TEST(RollsFromInputTest, ALineWithANulShowsTheWholeLineEscaped) {
  // The length is given because the string would otherwise end at the NUL. It is 4 bytes for "3
  // 2\n" and 5 for the second line, 9 in all, and the NUL is byte 2 of its line.
  const Result r = RunTool({"gnomish", "--rolls", "-", "-f", "name"},
                           std::string("3 2\n3\0 2\n", 9));
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "Arum\n");
  EXPECT_EQ(r.err,
            "quillmarch-names: standard input, line 2: '3\\x00 2' holds a "
            "NUL byte (at byte 2), which no roll list holds\n");
}

// A byte order mark, as an editor may save, is shown escaped, not raw.
TEST(RollsFromInputTest, AByteOrderMarkIsQuotedEscaped) {
  // The literal is in two parts because a hex escape takes every hex digit that follows; in one
  // part the 3 would be read as a digit of the last escape.
  const Result r = RunTool({"gnomish", "--rolls", "-", "-f", "name"},
                           "\xef\xbb\xbf"
                           "3 2\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err,
            "quillmarch-names: standard input, line 1: '\\ufeff3' at position "
            "1 is not a whole number\n");
}

// --- Bad input -----------------------------------------------------------

struct BadCase {
  std::vector<std::string> args;
  std::string message;  // what the one error line must hold
  // A command line's error ends in the pointer to --help; a roll list's
  // errors keep their texts.
  bool usage = true;
};

// Overloaded by case type, as for NameCase.
std::string Label(const BadCase& c) {
  std::string label;
  for (const std::string& arg : c.args) label += arg + ' ';
  return label;
}

// The exact end of a usage error, line feed included.
constexpr std::string_view kTryHelp = ". Try 'quillmarch-names --help'.\n";

void PrintTo(const BadCase& c, std::ostream* os) {
  for (const std::string& arg : c.args) *os << arg << ' ';
}

class BadInputTest : public ::testing::TestWithParam<BadCase> {};

// One line on standard error, and the status 2.
TEST_P(BadInputTest, OneLineAndStatus2) {
  // Standard input holds a good list in all cases, so one that reads it with "-" can fail only for
  // its options.
  const Result r = RunTool(GetParam().args, "3 2\n");
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "");
  // Fatal, since back() below needs text that is not empty.
  ASSERT_EQ(Lines(r.err).size(), 1u) << r.err;
  EXPECT_EQ(r.err.back(), '\n');
  EXPECT_EQ(r.err.rfind("quillmarch-names: ", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(GetParam().message), std::string::npos) << r.err;
  // Compared both ways: a usage error must end in the pointer, and a roll list's error must not.
  EXPECT_EQ(r.err.ends_with(kTryHelp), GetParam().usage) << r.err;
}

// Covers no race at all, an unknown one and one too many. The last case holds an escape character,
// which must come back as the visible text \x1b.
INSTANTIATE_TEST_SUITE_P(
    Race, BadInputTest,
    ::testing::Values(BadCase{{"elf"},
                              "unknown race 'elf' (choose gnomish, halfling, "},
                      BadCase{{}, "missing RACE (choose gnomish,"},
                      BadCase{{"-n", "3"}, "missing RACE"},
                      BadCase{{"gnomish", "dragon"}, "dragon"},
                      // Terminal control sequences in the input are not echoed.
                      BadCase{{"\x1b[2Jelf"}, "unknown race '\\x1b[2Jelf'"}),
    quillmarch::testing::ByNumberedLabel());

// 18446744073709551616 is 2^64, one more than 64 bits hold. As a count it is called too large,
// while "x", "-1" and "2.5" are not whole numbers of 0 or more; a seed has one message for all its
// faults, hexadecimal included.
INSTANTIATE_TEST_SUITE_P(
    Numbers, BadInputTest,
    ::testing::Values(
        BadCase{{"gnomish", "--count", "x"},
                "--count: 'x' is not a whole number of 0 or more"},
        BadCase{{"gnomish", "-n", "-1"},
                "--count: '-1' is not a whole number of 0 or more"},
        BadCase{{"gnomish", "-n", "2.5"},
                "--count: '2.5' is not a whole number of 0 or more"},
        BadCase{{"gnomish", "-n", "18446744073709551616"},
                "--count: '18446744073709551616' is too large"},
        BadCase{{"gnomish", "--count"}, "--count"},
        BadCase{{"gnomish", "--seed", "-1"},
                "--seed: '-1' is not an unsigned 64-bit number"},
        BadCase{{"gnomish", "--seed", "18446744073709551616"},
                "--seed: '18446744073709551616' is not an unsigned 64-bit "
                "number"},
        BadCase{{"gnomish", "--seed", "0x2a"},
                "--seed: '0x2a' is not an unsigned 64-bit number"},
        BadCase{{"gnomish", "--format", "xml"},
                "--format: unknown format 'xml' (choose text, name, tsv, "
                "json, csv, html, foundry or obsidian)"}),
    quillmarch::testing::ByNumberedLabel());

// Positions count from 1, and an empty entry takes one. For "3 2 5 5" the name ends after 2 rolls,
// so 2 are left over from position 3. The false marks a fault of the list itself; the last case is
// a stray argument and so keeps the pointer to --help.
INSTANTIATE_TEST_SUITE_P(
    Rolls, BadInputTest,
    ::testing::Values(
        BadCase{{"gnomish", "--rolls", "3 two"},
                "--rolls: 'two' at position 2 is not a whole number",
                false},
        BadCase{{"gnomish", "--rolls", "3,,2"},
                "--rolls: empty entry at position 2",
                false},
        BadCase{{"gnomish", "--rolls", "11"},
                "--rolls: roll 11 at position 1 is not on a d10",
                false},
        BadCase{{"dragon", "--rolls", "20 3 101"},
                "--rolls: roll 101 at position 3 is not on a d100",
                false},
        BadCase{{"dragon", "--rolls", "20,3,16,72,72"},
                "--rolls: the rolls ran out after 5 rolls: the name needs a "
                "d100",
                false},
        BadCase{{"gnomish", "--rolls", ""},
                "--rolls: no rolls given: the name needs a d10",
                false},
        BadCase{{"gnomish", "--rolls", "3 2 5 5"},
                "--rolls: the name was complete after 2 rolls; 2 rolls left "
                "over from position 3",
                false},
        BadCase{{"gnomish", "--rolls", "d0 5"},
                "--rolls: 'd0' at position 1 is no die",
                false},
        // A list pasted as printed, but of dice the race does not roll there.
        BadCase{{"dragon", "--rolls", "[d20 15, d20 53, d100 58, d100 40]"},
                "--rolls: roll 53 at position 2 is marked d20, but the name "
                "needs a d100 (the syllable roll) there",
                false},
        BadCase{{"gnomish", "--rolls", "3 2", "4"}, "4"}),
    quillmarch::testing::ByNumberedLabel());

// Each pair asks for two things at once. The message needs to name just the option given here; the
// exact wording of several of them is checked in the Messages cases.
INSTANTIATE_TEST_SUITE_P(
    Conflicts, BadInputTest,
    ::testing::Values(
        BadCase{{"gnomish", "--rolls", "3 2", "--seed", "1"}, "--seed"},
        BadCase{{"gnomish", "--rolls", "3 2", "--count", "1"}, "--count"},
        BadCase{{"gnomish", "--rolls", "-", "-n", "2"}, "--count"},
        BadCase{{"--list", "gnomish"}, "--list"},
        BadCase{{"--list", "--count", "2"}, "--list"},
        BadCase{{"gnomish", "--frobnicate"}, "--frobnicate"},
        BadCase{{"--tables", "drow", "dragon"}, "--tables"},
        BadCase{{"--tables", "drow", "--rolls", "3"}, "--tables"},
        BadCase{{"--tables", "drow", "--list"}, "--tables"},
        BadCase{{"--tables", "drow", "--show-rolls"}, "--tables"},
        BadCase{{"--tables", "drow", "--unique"}, "--tables"},
        BadCase{{"--list", "--show-rolls"}, "--list"},
        BadCase{{"gnomish", "--rolls", "3 2", "--unique"}, "--unique"}),
    quillmarch::testing::ByNumberedLabel());

// The parser's stock texts give way to messages that name the option or
// argument at fault; user text is quoted, cut and escaped.
INSTANTIATE_TEST_SUITE_P(
    Messages, BadInputTest,
    ::testing::Values(
        BadCase{{"gnomish", "--count"},
                "quillmarch-names: --count needs a value N. Try"},
        BadCase{{"gnomish", "--count", "--seed", "4"},
                ": --count needs a value N before --seed. Try"},
        BadCase{{"gnomish", "--format="}, ": --format needs a value FORMAT."},
        BadCase{{"dragon", "--list"},
                ": --list cannot be used with RACE 'dragon'. Try"},
        // Quoted as given, though the race was found.
        BadCase{{"Dragon", "--list"},
                ": --list cannot be used with RACE 'Dragon'. Try"},
        BadCase{{"--cou", "2", "dragon"},
                ": unknown option '--cou' (did you mean --count?). Try"},
        BadCase{{"gnomish", "-x", "dragon"}, ": unknown option '-x'. Try"},
        // Taken for RACE by the parser, but an option by its look.
        BadCase{{"---count", "3", "dragon"},
                ": unknown option '---count' (did you mean --count?). Try"},
        BadCase{{"dragon", "-n", "2", "-count", "3"},
                ": unknown option '-count' (did you mean --count?). Try"},
        BadCase{{"--", "dragon", "--seed", "1"},
                ": unexpected argument '--seed' (RACE is 'dragon' already). "
                "Try"},
        BadCase{{"gnomish", "--unique=yes"},
                ": --unique takes no value, but was given 'yes'. Try"},
        BadCase{{"gnomish", "--count", "-2147483649"},
                ": --count: '-2147483649' is not a whole number of 0 or "
                "more. Try"},
        BadCase{{"--" + std::string(5000, 'x')},
                ": unknown option '--" + std::string(38, 'x') +
                    "...'. Try 'quillmarch-names --help'.\n"},
        BadCase{{"gnomish", "--seed", "1\t2"},
                ": --seed: '1\\t2' is not an unsigned 64-bit number"},
        BadCase{{"--tables", "ALL", "--seed", "1"},
                ": --tables cannot be used with --seed. Try"},
        BadCase{{"drow", "--rolls", "3", "--show-seed"},
                ": --rolls cannot be used with --show-seed. Try"}));

// Slips of the fingers get the nearest option or race; what is near
// nothing gets none.
INSTANTIATE_TEST_SUITE_P(
    DidYouMean, BadInputTest,
    ::testing::Values(
        BadCase{{"dragon", "--cout", "3"},
                ": unknown option '--cout' (did you mean --count?). Try"},
        BadCase{{"dragon", "--unqiue"},
                ": unknown option '--unqiue' (did you mean --unique?). Try"},
        BadCase{{"dragon", "--fromat", "tsv"},
                ": unknown option '--fromat' (did you mean --format?). Try"},
        BadCase{{"dragon", "--showrolls"},
                ": unknown option '--showrolls' (did you mean --show-rolls?). "
                "Try"},
        BadCase{{"dragon", "--xyzzy"}, ": unknown option '--xyzzy'. Try"},
        BadCase{{"dragn"},
                ": unknown race 'dragn' (did you mean dragon?). Try"},
        BadCase{{"HALFING", "-n", "2"},
                ": unknown race 'HALFING' (did you mean halfling?). Try"},
        BadCase{{"--tables", "eshk'vr"},
                ": --tables: unknown race 'eshk'vr' (did you mean eshkvar?). "
                "Try"},
        BadCase{{"--export", "drowe"},
                ": --export: unknown race 'drowe' (did you mean drow?). Try"}),
    quillmarch::testing::ByNumberedLabel());

// 9900 passes in UniqueToolTest, so 9901 is the first count refused. The second case takes the
// largest 64-bit count, which must be compared with the total and not tried.
INSTANTIATE_TEST_SUITE_P(
    Unique, BadInputTest,
    ::testing::Values(
        BadCase{{"eshkvar", "--unique", "-n", "9901"},
                "--count: 9901 is more than the 9900 different Eshk'Var "
                "names there are (--unique)"},
        BadCase{{"sundrak", "-n", "18446744073709551615", "--unique"},
                "--count: 18446744073709551615 is more than the 108900 "
                "different Sundrak names there are (--unique)"}),
    quillmarch::testing::ByNumberedLabel());

// The formats of batches and of --tables overlap but are not the same: json is for batches only
// and markdown for tables only, and each is refused on the other side.
INSTANTIATE_TEST_SUITE_P(
    Tables, BadInputTest,
    ::testing::Values(
        BadCase{{"--tables", "elf"},
                "--tables: unknown race 'elf' (choose gnomish, halfling, "},
        BadCase{{"--tables", "drow", "-f", "json"},
                "--format: 'json' is no format for --tables (choose "
                "markdown, tsv, csv, html, foundry or obsidian)"},
        BadCase{{"dragon", "-f", "markdown"},
                "--format: unknown format 'markdown'"}),
    quillmarch::testing::ByNumberedLabel());

// Options that need one another: --output needs the format foundry, and --force needs --output. A
// table format takes its names from a batch, so --rolls, --show-rolls and a count of 0 do not fit
// it.
INSTANTIATE_TEST_SUITE_P(
    TableFormats, BadInputTest,
    ::testing::Values(
        BadCase{{"--tables", "drow", "--output", "x"},
                "--output writes files for --format foundry only; the other "
                "formats go to standard output. Try"},
        BadCase{{"dragon", "-f", "csv", "--output", "x"},
                "--output writes files for --format foundry only"},
        BadCase{{"--tables", "drow", "-f", "foundry", "--force"},
                "--force needs --output. Try"},
        BadCase{{"--tables", "drow", "-f", "foundry", "--output", ""},
                "--output: the folder is empty. Try"},
        BadCase{{"dragon", "--rolls", "1", "-f", "foundry"},
                "--format foundry makes a table of a batch: use it with "
                "--count, not --rolls. Try"},
        BadCase{{"dragon", "--show-rolls", "-f", "Obsidian"},
                "--show-rolls cannot be used with --format obsidian. Try"},
        BadCase{{"dragon", "-n", "0", "-f", "html"},
                "--count: a table needs 1 name or more. Try"},
        BadCase{{"--list", "--output", "x"},
                "--list cannot be used with --output. Try"},
        BadCase{{"--export", "drow", "--force"},
                "--export cannot be used with --force. Try"}),
    quillmarch::testing::ByNumberedLabel());

// --- Races from files ----------------------------------------------------

namespace fs = std::filesystem;

// A fresh empty folder under the system's temporary folder.
fs::path TempFolder() {
  std::string name = (fs::temp_directory_path() / "quillmarch-races-XXXXXX");
  // mkdtemp replaces the X's inside name itself, so the path is built from name after the call.
  return mkdtemp(name.data()) ? fs::path(name) : fs::path("/nonexistent");
}

void WriteFile(const fs::path& path, std::string_view text) {
  // Makes the parent folders too, so a test can name a file several levels down in a folder that
  // is still empty.
  fs::create_directories(path.parent_path());
  // The stream is a temporary, closed at the end of this statement, so the text is in the file
  // before the tool is started. Binary mode keeps the line ends as given.
  std::ofstream(path, std::ios::binary) << text;
}

// A file that cannot be opened reads as empty text.
std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// --- Sheets and tables in the formats of other tools ----------------------

using NamePairs = std::vector<std::pair<std::string, std::string>>;

// Drops the table's name and the spans of rolls; for a batch the row's text is the name and its
// meaning the translation.
NamePairs PairsOf(const std::vector<quillmarch::cli::readers::ReadRow>& rows) {
  NamePairs pairs;
  for (const auto& row : rows) pairs.emplace_back(row.text, row.meaning);
  return pairs;
}

// A batch's names and translations read back from `out` in `format`.
NamePairs ReadBatch(std::string_view format, const std::string& out,
                    const std::string& table) {
  namespace readers = quillmarch::cli::readers;
  NamePairs pairs;
  if (format == "tsv") {
    for (const std::string& line : Lines(out)) {
      const std::size_t tab = line.find('\t');
      pairs.emplace_back(line.substr(0, tab), line.substr(tab + 1));
    }
  } else if (format == "csv") {
    const auto records = readers::ReadCsv(out);
    EXPECT_FALSE(records.empty());
    // Starts at 1 to pass the header record. Field 0 is the race's id, so name and translation are
    // fields 1 and 2; the size of 3 holds for a batch without --show-rolls.
    for (std::size_t i = 1; i < records.size(); ++i) {
      EXPECT_EQ(records[i].size(), 3u);
      pairs.emplace_back(records[i].at(1), records[i].at(2));
    }
  } else if (format == "foundry") {
    // A batch is one document, not the array that --tables prints, so the reader for a single
    // document is used.
    pairs = PairsOf(readers::ReadFoundryDocument(nlohmann::json::parse(out)));
  } else if (format == "obsidian") {
    for (const auto& row : readers::ReadObsidianSheet(out, {table})) {
      // "Name: (Translation - ...).", split at its " = " by the reader.
      const std::string cell =
          row.meaning.empty() ? row.text : row.text + " = " + row.meaning;
      // ": (Translation - " is 17 characters long and the closing ")." 2, which makes 19. For
      // "Arum: (Translation - X = Y)." the size is 28 and the colon at 4, so 28 - 4 - 19 = 5
      // characters are taken: "X = Y".
      const std::size_t colon = cell.find(": (Translation - ");
      pairs.emplace_back(cell.substr(0, colon),
                         cell.substr(colon + 17, cell.size() - colon - 19));
    }
  } else if (format == "html") {
    pairs = PairsOf(readers::ReadHtmlSheet(out, {table}));
  }
  // A format not named above gives no pairs, so comparing them with a batch fails.
  return pairs;
}

// A seed gives the same names and translations in every format, unique or
// not, for a built-in race and a race file's.
TEST(TableFormatsTest, ASeedGivesTheSameNamesInEveryFormat) {
  struct Race {
    std::vector<std::string> args;
    std::string table;
  };
  // table is the title the readers check: the document's heading for a batch must start with it,
  // or the rows are named after it.
  const Race races[] = {
      {{"dragon"}, "Dragon names"},
      {{"pipe-quill", "--races", QUILLMARCH_PIPE_QUILL_PATH},
       "Pipe & Quill names"},
  };
  for (const Race& race : races) {
    for (const bool unique : {false, true}) {
      std::vector<std::string> args = race.args;
      for (const char* arg : {"--seed", "77", "-n", "12"}) args.push_back(arg);
      if (unique) args.push_back("--unique");
      // Copies the arguments for each run, so one format does not pile up on the last.
      const auto run = [&](const char* format) {
        std::vector<std::string> with_format = args;
        with_format.push_back("-f");
        with_format.push_back(format);
        const Result r = RunTool(with_format);
        EXPECT_EQ(r.status, 0) << format << ": " << r.err;
        return r.out;
      };
      // The tsv batch is the measure for the other formats. Its size is checked first, so two
      // empty lists cannot pass as equal.
      const NamePairs names = ReadBatch("tsv", run("tsv"), race.table);
      ASSERT_EQ(names.size(), 12u);
      for (const char* format : {"csv", "foundry", "obsidian", "html"}) {
        const std::string out = run(format);
        EXPECT_EQ(ReadBatch(format, out, race.table), names)
            << race.args[0] << " " << format << (unique ? " --unique" : "");
        // A second run must match byte for byte, so nothing in the output may change from run to
        // run, such as a random id.
        EXPECT_EQ(run(format), out) << format << ": the same bytes again";
      }
    }
  }
  // csv's rolls field takes the name back through --rolls.
  const Result shown =
      RunTool({"dragon", "--seed", "5", "-f", "csv", "--show-rolls"});
  const auto records = quillmarch::cli::readers::ReadCsv(shown.out);
  // The header and one name, since no count was given.
  ASSERT_EQ(records.size(), 2u) << shown.out;
  EXPECT_EQ(records[0],
            (std::vector<std::string>{"race", "name", "translation", "rolls"}));
  // The rolls are field 3 and go back to --rolls as they were printed.
  const Result replayed =
      RunTool({"dragon", "--rolls", records[1].at(3), "-f", "csv"});
  // The expected row is the shown one up to its last comma. That comma is the border before the
  // rolls, which are separated by blanks and so hold none.
  EXPECT_EQ(replayed.out, "race,name,translation\r\n" +
                              shown.out.substr(shown.out.find('\n') + 1,
                                               shown.out.rfind(',') -
                                                   shown.out.find('\n') - 1) +
                              "\r\n");
}

// A csv batch is the tsv batch of the same seed, each line a record: the
// race's id, the name and the translation as fields, and the rolls with
// blanks for commas, CRLF after each, plain and unique, over many blocks
// of output. Dragon's translations all hold commas, Pipe & Quill's texts
// quotes.
TEST(CsvBatchTest, IsTheTsvBatchAsRecords) {
  const struct {
    std::vector<std::string> args;
    std::string id;
    // The batch size for the --unique runs; plain runs take 3000 names for both races.
    int unique_count;
  } cases[] = {
      {{"dragon"}, "dragon", 3000},
      {{"pipe-quill", "--races", QUILLMARCH_PIPE_QUILL_PATH}, "pipe-quill", 16},
  };
  for (const auto& c : cases) {
    for (const bool unique : {false, true}) {
      for (const bool rolls : {false, true}) {
        std::vector<std::string> args = c.args;
        const std::string count =
            std::to_string(unique ? c.unique_count : 3000);
        for (const char* arg : {"--seed", "31"}) args.push_back(arg);
        args.push_back("-n");
        args.push_back(count);
        if (unique) args.push_back("--unique");
        if (rolls) args.push_back("--show-rolls");
        SCOPED_TRACE(c.id + (unique ? " unique" : "") +
                     (rolls ? " with rolls" : ""));
        args.push_back("-f");
        args.push_back("tsv");
        const Result tsv = RunTool(args);
        ASSERT_EQ(tsv.status, 0) << tsv.err;
        // Swaps the format in place, which works because the format was pushed last.
        args.back() = "csv";
        const Result csv = RunTool(args);
        ASSERT_EQ(csv.status, 0) << csv.err;
        // The expected output is built from the tsv lines with PlainCsvField and then compared as
        // a whole, so the quoting, the order of the fields and each CRLF count.
        std::string expected = rolls ? "race,name,translation,rolls\r\n"
                                     : "race,name,translation\r\n";
        for (const std::string& line : Lines(tsv.out)) {
          const std::size_t tab = line.find('\t');
          // Without rolls there is no second tab and this is npos; the length computed from it
          // then runs past the end, and substr stops at the end of the line.
          const std::size_t second = line.find('\t', tab + 1);
          expected += quillmarch::cli::PlainCsvField(c.id) + ',' +
                      quillmarch::cli::PlainCsvField(line.substr(0, tab)) +
                      ',' +
                      quillmarch::cli::PlainCsvField(
                          line.substr(tab + 1, second - tab - 1));
          if (rolls) {
            std::string list = line.substr(second + 1);
            // The tsv list has commas between the rolls; with blanks in their place the field
            // needs no quotes in csv.
            std::replace(list.begin(), list.end(), ',', ' ');
            expected += ',' + list;
          }
          expected += "\r\n";
        }
        EXPECT_EQ(csv.out, expected);
      }
    }
  }
}

// --output writes a file a table and prints their paths; a file that is
// there stops the run before anything is written, unless --force.
TEST(TableFormatsTest, OutputWritesAFileATableAndReplacesOnlyWithForce) {
  // The folder "tables" does not exist yet, so the tool has to make it.
  const fs::path folder = TempFolder() / "tables";
  const Result first = RunTool(
      {"--tables", "all", "-f", "foundry", "--output", folder.string()});
  ASSERT_EQ(first.status, 0) << first.err;
  EXPECT_EQ(first.err, "");
  // The same sheet on standard output, as an array. File i must hold element i, so the printed
  // paths have to follow the order of the tables.
  const nlohmann::json all =
      nlohmann::json::parse(RunTool({"--tables", "all", "-f", "foundry"}).out);
  const std::vector<std::string> paths = Lines(first.out);
  // Fatal, since the fixed indexes 6 and 7 are used below.
  ASSERT_EQ(paths.size(), all.size());
  for (std::size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(fs::path(paths[i]).parent_path(), folder);
    std::ifstream file(paths[i]);
    EXPECT_EQ(nlohmann::json::parse(file), all[i]) << paths[i];
  }
  EXPECT_EQ(fs::path(paths[7]).filename(), "dragon-syllables.json");

  // The user's own edit of one file, and a file in the way of another.
  WriteFile(paths[7], "mine");
  // Table 6 comes before the edited file 7. If each file were checked just before it is written,
  // this one would be there again after the refused run; its absence shows that all are checked
  // first.
  fs::remove(paths[6]);
  const Result again = RunTool(
      {"--tables", "all", "-f", "foundry", "--output", folder.string()});
  EXPECT_EQ(again.status, 2);
  EXPECT_EQ(again.out, "");
  EXPECT_NE(again.err.find("--output: '"), std::string::npos) << again.err;
  EXPECT_NE(again.err.find("' is there already (--force replaces it)\n"),
            std::string::npos)
      << again.err;
  // Many files are in the way, but the refusal is a single line.
  EXPECT_EQ(Lines(again.err).size(), 1u) << again.err;
  EXPECT_EQ(ReadFile(paths[7]), "mine");
  EXPECT_FALSE(fs::exists(paths[6])) << "written though the run stopped";

  // With --force the edited file is replaced and the missing one written.
  const Result forced = RunTool({"--tables", "all", "-f", "foundry", "--output",
                                 folder.string(), "--force"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_EQ(nlohmann::json::parse(ReadFile(paths[7])), all[7]);
  EXPECT_TRUE(fs::exists(paths[6]));
  // A file left behind under another ending would show here.
  for (const auto& entry : fs::directory_iterator(folder)) {
    EXPECT_EQ(entry.path().extension(), ".json") << "a left-over temporary";
  }

  // A batch is one file, the table of its names.
  const Result batch = RunTool({"drow", "-n", "5", "--seed", "1", "-f",
                                "foundry", "--output", folder.string()});
  EXPECT_EQ(batch.status, 0) << batch.err;
  EXPECT_EQ(batch.out, (folder / "drow-names.json").string() + "\n");
  // The file must hold the same bytes as standard output does for the same batch.
  EXPECT_EQ(ReadFile(folder / "drow-names.json"),
            RunTool({"drow", "-n", "5", "--seed", "1", "-f", "foundry"}).out);
  // folder lies one level below the temporary folder, so its parent is what has to go.
  fs::remove_all(folder.parent_path());
}

TEST(TableFormatsTest, AFolderThatCannotBeWrittenIsAnError) {
  const fs::path temp = TempFolder();
  WriteFile(temp / "file", "not a folder");
  // Pairs of a folder to write to and the text its error must hold: a path that is a file, and one
  // below a file, where no folder can be made.
  std::vector<std::pair<fs::path, std::string>> cases{
      {temp / "file",
       "--output: '" + (temp / "file").string() + "' is not a folder\n"},
      {temp / "file" / "below", "--output: cannot make the folder '"},
  };
  // Root writes in any folder whatever its mode.
  if (geteuid() != 0) {
    fs::create_directory(temp / "locked");
    // Read and search without write: the tool can look into the folder but cannot create a file
    // there.
    fs::permissions(temp / "locked",
                    fs::perms::owner_read | fs::perms::owner_exec);
    cases.emplace_back(temp / "locked",
                       "--output: cannot write in the folder '");
  }
  for (const auto& [folder, message] : cases) {
    const Result r = RunTool(
        {"--tables", "dragon", "-f", "foundry", "--output", folder.string()});
    EXPECT_EQ(r.status, 2) << folder;
    EXPECT_EQ(r.out, "");
    // One line in all, though the race has more than one table to write.
    EXPECT_EQ(Lines(r.err).size(), 1u) << r.err;
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
  if (fs::exists(temp / "locked")) {
    fs::permissions(temp / "locked", fs::perms::owner_all);
  }
  fs::remove_all(temp);
}

// The tool's race folder for a test, the empty one again after it.
class ScopedConfigHome {
 public:
  // saved_ is filled before the body runs, so it holds the path that was in force until now.
  explicit ScopedConfigHome(const fs::path& home) : saved_(ConfigHome()) {
    ConfigHome() = home.string();
  }
  // Runs on every way out of a test, also when a failed ASSERT returns early, so the next test
  // does not see this one's folder.
  ~ScopedConfigHome() { ConfigHome() = saved_; }

 private:
  // A copy of the text, because ConfigHome() gives a reference to the very string that is changed.
  std::string saved_;
};

// Each built-in race exported and loaded back as copy-of-RACE makes what
// the built-in one makes, byte for byte: batches of every format, with
// their rolls and without repeats, replays of good and broken roll lists,
// the refusal of too many unique names, and the dice sheet. In json the
// key race holds the race's id, the one difference.
class ExportedRaceTest : public ::testing::TestWithParam<quillmarch::RaceInfo> {
};

TEST_P(ExportedRaceTest, LoadedBackMakesTheSameOutput) {
  const fs::path folder = TempFolder();
  {
    const std::string race(GetParam().id());
    // A race file's id comes from its file name, so writing the export under this name is what
    // gives the copy its id.
    const std::string copy = "copy-of-" + race;
    const Result exported = RunTool({"--export", race});
    ASSERT_EQ(exported.status, 0) << exported.err;
    WriteFile(folder / (copy + ".toml"), exported.out);

    // The same run of the built-in race and of its copy.
    auto same = [&](std::vector<std::string> args, std::string_view input) {
      // Names the arguments in any failure below; the many calls would otherwise look alike.
      SCOPED_TRACE(Label(NameCase{args, {}}));
      std::vector<std::string> loaded = args;
      // The race must be the first argument of each list passed in, since this is the place that
      // is swapped.
      loaded[0] = copy;
      loaded.insert(loaded.end(), {"--races", folder.string()});
      const Result built_in = RunTool(args, input);
      const Result from_file = RunTool(loaded, input);
      std::string out = from_file.out;
      const std::string key = "\"race\":\"" + copy + "\"";
      // Ends because the new text, such as "race":"drow", does not contain the key with copy-of-
      // in it; each round leaves one match less.
      for (std::size_t at; (at = out.find(key)) != std::string::npos;) {
        out.replace(at, key.size(), "\"race\":\"" + std::string(race) + "\"");
      }
      EXPECT_EQ(from_file.status, built_in.status);
      EXPECT_EQ(out, built_in.out);
      // Errors must agree as well, so a message that named a race by its id would show up as a
      // difference.
      EXPECT_EQ(from_file.err, built_in.err);
      // The built-in run is handed back so that the caller can take its rolls for the replays
      // below.
      return built_in;
    };
    for (const char* format : {"text", "name", "tsv", "json"}) {
      same({race, "--seed", "11", "-n", "2000", "-f", format}, {});
      same({race, "--seed", "12", "-n", "300", "-f", format, "--show-rolls"},
           {});
      same({race, "--seed", "13", "-n", "1500", "-f", format, "--unique"}, {});
      same({race, "--seed", "14", "-n", "200", "-f", format, "--unique",
            "--show-rolls"},
           {});
    }
    // 40 lists that are known to be good, from which the broken ones below are derived.
    const Result rolls = same(
        {race, "--seed", "15", "-n", "40", "--show-rolls", "-f", "tsv"}, {});
    ASSERT_EQ(rolls.status, 0) << rolls.err;
    std::string lists;
    for (const std::string& line : Lines(rolls.out)) {
      const std::string list = line.substr(line.rfind('\t') + 1);
      lists += list + "\n";
      // The last roll of the list, taken as text.
      const std::string last = list.substr(list.rfind(',') + 1);
      // The list is tried whole, without its last roll, with one roll too many, with 100 added to
      // the last roll, with a first roll of 0, and with the mark d7 on the first roll. What each
      // gives is not fixed here; the two runs just have to agree.
      same({race, "--rolls", list, "--show-rolls"}, {});
      same({race, "--rolls", list.substr(0, list.rfind(','))}, {});
      same({race, "--rolls", list + ",1"}, {});
      same({race, "--rolls",
            list.substr(0, list.rfind(',') + 1) +
                std::to_string(std::stoi(last) + 100)},
           {});
      same({race, "--rolls", "0" + list.substr(list.find(','))}, {});
      same({race, "--rolls", "d7 " + list}, {});
    }
    same({race, "--rolls", "-", "-f", "json", "--show-rolls"}, lists);
    // A fixed list follows the good ones, so the runs must also agree on how it is taken after 40
    // names.
    same({race, "--rolls", "-", "-f", "name"}, lists + "1,2,3,4,5,6,7,8\n");
    // The largest 64-bit count asks for more different names than there are; both must refuse it
    // in the same words.
    same({race, "--unique", "-n", "18446744073709551615"}, {});
    // The sheet is read from the description: the same from the file.
    const Result sheet = RunTool({"--tables", race});
    const Result copied =
        RunTool({"--tables", copy, "--races", folder.string()});
    EXPECT_EQ(copied.out, sheet.out);
  }
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(BuiltIn, ExportedRaceTest,
                         ::testing::ValuesIn(quillmarch::kRaces),
                         quillmarch::testing::ByLabel());

// A file's race is listed with its count and its file; one of a built-in's
// id takes the built-in's place, in the user's folder as with --races, and
// --races wins over the folder.
TEST(FileRaceTest, ListedWithItsFileAndReplacingTheBuiltInRace) {
  const fs::path home = TempFolder();
  // Where the tool looks for the user's races below XDG_CONFIG_HOME.
  const fs::path folder = home / "quillmarch" / "races";
  // Exported while the config folder is still the empty one, so this is the built-in race; the new
  // home is set further down.
  const Result eshkvar = RunTool({"--export", "eshkvar"});
  ASSERT_EQ(eshkvar.status, 0);
  // An Eshk'Var whose first row is a new name.
  std::string changed = eshkvar.out;
  // The first quoted text after the first "rows = [" is the name in row 1. The replaced length,
  // end - quote - 1, leaves both quotes in place.
  const std::size_t first = changed.find("rows = [\n");
  ASSERT_NE(first, std::string::npos);
  const std::size_t quote = changed.find('"', first);
  const std::size_t end = changed.find('"', quote + 1);
  changed.replace(quote + 1, end - quote - 1, "Zzyzx");
  WriteFile(folder / "eshkvar.toml", changed);
  // This has the same id as the file given to --races below, so that the test can see which of the
  // two wins.
  WriteFile(folder / "copy.toml", eshkvar.out);
  WriteFile(folder / "notes.txt", "not a race file: skipped");
  const fs::path given = home / "given" / "copy.toml";
  WriteFile(given, eshkvar.out);
  ScopedConfigHome config(home);

  const Result list = RunTool({"--list", "--races", given.string()});
  EXPECT_EQ(list.status, 0) << list.err;
  const std::vector<std::string> lines = Lines(list.out);
  // Each built-in race, the folder's Eshk'Var in its place, then the copy.
  ASSERT_EQ(lines.size(), quillmarch::kRaces.size() + 1) << list.out;
  // The enumerator's value serves as the index, because the built-in races are listed first, in
  // their own order.
  EXPECT_EQ(lines[static_cast<std::size_t>(quillmarch::Race::kEshkVar)],
            "eshkvar\t9900\t" + (folder / "eshkvar.toml").string());
  // The path shows that --races won over the copy in the user's folder, which has no line of its
  // own.
  EXPECT_EQ(lines.back(), "copy\t9900\t" + given.string());
  EXPECT_EQ(list.err, "");

  // Row 1 is the changed one. The rolls 1 2 put it first and 2 1 put it second, which shows that
  // both words come from the changed rows.
  const Result names =
      RunTool({"eshkvar", "--rolls", "-", "-f", "name"}, "1 2\n2 1\n");
  EXPECT_EQ(names.status, 0) << names.err;
  EXPECT_EQ(names.out, "Zzyzx Baburz\nBaburz Zzyzx\n");
  // Run without --races, so both races come from the user's folder: the changed Eshk'Var and the
  // unchanged copy. The same seed must give them different names.
  EXPECT_NE(RunTool({"eshkvar", "-n", "2000", "--seed", "1"}).out,
            RunTool({"copy", "-n", "2000", "--seed", "1"}).out);
  // A file's race is among those a slip is matched with.
  EXPECT_EQ(RunTool({"cpoy", "--races", given.string()}).err,
            "quillmarch-names: unknown race 'cpoy' (did you mean copy?). Try "
            "'quillmarch-names --help'.\n");
  fs::remove_all(home);
}

// A race whose names cannot be counted is listed as such; a unique batch
// of it still works.
TEST(FileRaceTest, ARaceWhoseNamesCannotBeCounted) {
  const fs::path folder = TempFolder();
  // One word of 27 pieces "a" or "aa": too many spellings to count, though
  // they spell only 28 names.
  std::string race = "title = \"Many a\"\n[[shapes]]\npieces = [\n";
  race += "  { table = \"a\" },\n";
  // Starts at 1 because the first piece stands above: 26 more make 27. Each adds one or two
  // letters, so a name has 27 to 54 of them, which is 28 different names.
  for (int i = 1; i < 27; ++i)
    race += "  { table = \"a\", join = \"continue\" },\n";
  race +=
      "]\n[tables.a]\ndie = 2\nrows = [[1, \"a\", \"A\"], [2, \"aa\", "
      "\"Double a\"]]\n";
  WriteFile(folder / "many-a.toml", race);
  const Result list = RunTool({"--list", "--races", folder.string()});
  EXPECT_EQ(list.status, 0) << list.err;
  EXPECT_NE(list.out.find("\nmany-a\tunknown\t"), std::string::npos)
      << list.out;
  // Only 12 of the 28 names are asked for; the count cannot be checked in advance for this race,
  // and the batch must still be free of repeats.
  const Result unique = RunTool({"many-a", "--races", folder.string(),
                                 "--unique", "-n", "12", "-f", "name"});
  EXPECT_EQ(unique.status, 0) << unique.err;
  const std::vector<std::string> names = Lines(unique.out);
  EXPECT_EQ(std::set<std::string>(names.begin(), names.end()).size(), 12u);
  fs::remove_all(folder);
}

// A rare row behind a re-draw rule makes roll lists far longer than 4096
// bytes; every list --show-rolls prints is taken back on standard input,
// and the limit, the race's own, still holds for a longer line.
TEST(RollsFromInputTest, TakesBackTheLongListsOfARareRow) {
  const fs::path folder = TempFolder();
  // The second syllable must differ from the first. After "ka" only roll 1000 of 1000 will do, so
  // it takes about a thousand draws on average, and every refused roll stays in the list.
  WriteFile(folder / "rare.toml",
            "title = \"Rare\"\n[[shapes]]\npieces = [{ table = \"s\" },\n"
            "  { table = \"s\", join = \"continue\", differs_from = 1 }]\n"
            "[tables.s]\nholds = \"Syllable\"\ndie = 1000\n"
            "rows = [[\"1-999\", \"ka\", \"a\"], [1000, \"zu\", \"b\"]]\n");
  const std::vector<std::string> race = {"rare", "--races", folder.string()};
  std::vector<std::string> args = race;
  args.insert(args.end(),
              {"--seed", "5", "-n", "3", "--show-rolls", "-f", "tsv"});
  const Result shown = RunTool(args);
  ASSERT_EQ(shown.status, 0) << shown.err;
  std::string lists;
  std::string names;
  std::size_t longest = 0;
  for (const std::string& line : Lines(shown.out)) {
    const std::string list = line.substr(line.rfind('\t') + 1);
    // Kept to prove that the test reached its case at all.
    longest = std::max(longest, list.size());
    lists += list + '\n';
    names += line.substr(0, line.find('\t')) + '\n';
  }
  // With shorter lists the replay below would prove nothing about long lines, so the test stops
  // here.
  ASSERT_GT(longest, 4096u);

  // Starts again from the race alone, so the seed, the count and --show-rolls are not carried into
  // the replay.
  args = race;
  args.insert(args.end(), {"--rolls", "-", "-f", "name"});
  const Result back = RunTool(args, lists);
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, names);

  // Two million blanks and no line feed: one line far beyond this race's limit, which is higher
  // than 4096 but still there.
  const Result over = RunTool(args, std::string(2'000'000, ' '));
  EXPECT_EQ(over.status, 2);
  // Just the beginning is compared, since the limit in the message depends on the race.
  EXPECT_TRUE(over.err.starts_with(
      "quillmarch-names: standard input, line 1: the line is longer than "))
      << over.err;
  fs::remove_all(folder);
}

// Letters beyond ASCII: a default label is its holds in lower case, so
// that differs_from finds it; a first letter takes Unicode's title case;
// the race is found by its title in any case.
TEST(FileRaceTest, LettersBeyondAscii) {
  const fs::path folder = TempFolder();
  WriteFile(folder / "elan.toml",
            "title = \"Élan\"\n[[shapes]]\npieces = [{ table = \"s\" },\n"
            "  { table = \"s\", differs_from = \"épée\" }]\n"
            "[tables.s]\nholds = \"Épée\"\ndie = 2\n"
            "rows = [[1, \"ßar\", \"a\"], [2, \"élan\", \"b\"]]\n");
  // The second roll gives "ßar" again, which differs_from refuses, so the third is used and gives
  // "élan". At the start of a word ß becomes "Ss" and é becomes "É".
  const Result r = RunTool(
      {"ÉLAN", "--races", folder.string(), "--rolls", "1 1 2", "-f", "tsv"});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Ssar Élan\tSsar = a. Élan = b\n");
  fs::remove_all(folder);
}

// A race is found by its id first; a title finds a built-in race before a
// file's, even one in a built-in race's place, and of two files' races the
// one whose id comes first.
TEST(FileRaceTest, ATitleOfTwoRaces) {
  const fs::path folder = TempFolder();
  // Makes a race with a single name, its die being 1, so the name that comes out tells which file
  // was used.
  const auto race = [](std::string_view title, std::string_view text) {
    return "title = \"" + std::string(title) +
           "\"\n[[shapes]]\npieces = [{ table = \"t\" }]\n[tables.t]\ndie = "
           "1\nrows = [[1, \"" +
           std::string(text) + "\", \"Seed\"]]\n";
  };
  // This file takes halfling's place but has the title of another built-in race.
  WriteFile(folder / "halfling.toml", race("Eshk'Var", "pip"));
  // ccc is written before bbb, so the order of writing cannot be what makes bbb win.
  WriteFile(folder / "ccc.toml", race("Twin", "kip"));
  WriteFile(folder / "bbb.toml", race("Twin", "zed"));
  const std::string races = folder.string();
  // Two rolls suit the built-in race; the file's race needs just one, so picking it would end in
  // an error.
  const Result eshkvar =
      RunTool({"ESHK'VAR", "--rolls", "1 2", "-f", "name", "--races", races});
  EXPECT_EQ(eshkvar.status, 0) << eshkvar.err;
  EXPECT_EQ(eshkvar.out,
            RunTool({"eshkvar", "--rolls", "1 2", "-f", "name"}).out);
  // Both files have this title, and the id bbb comes before ccc, so its name "zed" is the answer.
  EXPECT_EQ(
      RunTool({"twin", "--rolls", "1", "-f", "name", "--races", races}).out,
      "Zed\n");
  // Asked for by id, the other twin is still within reach.
  EXPECT_EQ(
      RunTool({"ccc", "--rolls", "1", "-f", "name", "--races", races}).out,
      "Kip\n");
  fs::remove_all(folder);
}

struct BadFilesCase {
  std::string label;
  // Files under a fresh folder: path, text; the folder's races/ is given
  // to --races, its config/ is XDG_CONFIG_HOME.
  std::vector<std::pair<std::string, std::string>> files;
  std::vector<std::string> args;  // "@" stands for the fresh folder
  // The exit status expected: 0 where a fault is a warning or goes unread, 2 where it ends the
  // run.
  int status;
  std::string err;  // "@" stands for the fresh folder
  bool names;       // whether names come out
  // Symbolic links made under the folder: path, target.
  std::vector<std::pair<std::string, std::string>> links = {};
};

std::string Label(const BadFilesCase& c) { return c.label; }
void PrintTo(const BadFilesCase& c, std::ostream* os) { *os << c.label; }

// The folder's path must hold no "@" itself, or the loop would find the same sign again and not
// end.
std::string WithFolder(std::string text, const std::string& folder) {
  for (std::size_t at; (at = text.find('@')) != std::string::npos;) {
    text.replace(at, 1, folder);
  }
  return text;
}

class BadFilesTest : public ::testing::TestWithParam<BadFilesCase> {};

// Every fault is one line that names the file (with its line and column
// where it has one). A fault of --races, or of the file of the race asked
// for, ends the run with status 2 and no names; any other fault of the
// user's folder is a warning, and its race is left out. A run that asks
// for a race by its id reads no other file of the folder.
TEST_P(BadFilesTest, OneLineNamingTheFile) {
  const BadFilesCase& c = GetParam();
  const fs::path folder = TempFolder();
  for (const auto& [path, text] : c.files) WriteFile(folder / path, text);
  // The links are made after the files. A target is stored as plain text and need not exist, so a
  // link can name itself, which is how the cases make a loop.
  for (const auto& [path, target] : c.links) {
    fs::create_directories((folder / path).parent_path());
    fs::create_symlink(target, folder / path);
  }
  // Made even when the case puts nothing in it, so that the tool has a config folder without
  // races.
  fs::create_directories(folder / "config");
  ScopedConfigHome config(folder / "config");
  std::vector<std::string> args;
  for (const std::string& arg : c.args) {
    args.push_back(WithFolder(arg, folder.string()));
  }
  const Result r = RunTool(args);
  EXPECT_EQ(r.status, c.status);
  // All of standard error is compared, so an extra warning or a second report of the same fault
  // fails the case.
  EXPECT_EQ(r.err, WithFolder(c.err, folder.string()));
  EXPECT_EQ(r.out.empty(), !c.names) << r.out;
  fs::remove_all(folder);
}

// Two names, Pip and Pop, which is why one case below can ask for 3 different ones and be refused.
const std::string kGoodRace =
    "title = \"Pip\"\n[[shapes]]\npieces = [{ table = \"t\" }]\n"
    "[tables.t]\ndie = 2\nrows = [[1, \"pip\", \"Seed\"], [2, \"pop\", "
    "\"Burst\"]]\n";
// Ends in a slash so that a file name can follow; the cases about the folder itself cut the last
// character off.
const std::string kUserFolder = "config/quillmarch/races/";
// Follows the file's path and a colon in the messages, and ends the line.
const std::string kEmpty =
    "the file is empty: a race file needs a title, its [tables.NAME] and its "
    "[[shapes]]\n";

// Columns count from 1: in `title = 3` the 3 is at column 9, and in `title = "Elf` the text starts
// with its quote at 9 and breaks off at 13. The cases go from faults of --races to faults of the
// user's folder, and then to runs with more than one fault, where the order of the messages
// matters.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFilesTest,
    ::testing::Values(
        BadFilesCase{"not TOML",
                     {{"races/elf.toml", "title = \"Elf\n"}},
                     {"elf", "--races", "@/races/elf.toml"},
                     2,
                     "quillmarch-names: @/races/elf.toml:1:13: this is not "
                     "TOML: a text in quotes has no closing quote on its "
                     "line\n",
                     false},
        BadFilesCase{"missing file",
                     {},
                     {"dragon", "--races", "@/races/elf.toml"},
                     2,
                     "quillmarch-names: @/races/elf.toml: there is no such "
                     "file\n",
                     false},
        BadFilesCase{
            "folder with a bad file",
            {{"races/a.toml", kGoodRace}, {"races/b.toml", "title = 3\n"}},
            {"a", "--races", "@/races"},
            2,
            "quillmarch-names: @/races/b.toml:1:9: title must be a "
            "text in quotes, not a whole number\n",
            false},
        BadFilesCase{
            "two files of one id",
            {{"races/pip.toml", kGoodRace}, {"more/pip.toml", kGoodRace}},
            {"pip", "--races", "@/races", "--races", "@/more"},
            2,
            "quillmarch-names: @/more/pip.toml: the race pip is "
            "loaded from @/races/pip.toml already; give each race "
            "one file\n",
            false},
        BadFilesCase{
            "the same file twice is loaded once",
            {{"races/pip.toml", kGoodRace}},
            {"pip", "--races", "@/races", "--races", "@/races/pip.toml"},
            0,
            "",
            true},
        BadFilesCase{"a folder without race files",
                     {{"races/notes.txt", "pip"}},
                     {"dragon", "--races", "@/races"},
                     2,
                     "quillmarch-names: @/races: the folder holds no race "
                     "files (names ending in .toml)\n",
                     false},
        BadFilesCase{"the id all",
                     {{"races/all.toml", kGoodRace}},
                     {"--tables", "all", "--races", "@/races"},
                     2,
                     "quillmarch-names: @/races/all.toml: a race cannot have "
                     "the id all, which --tables takes for every race; "
                     "rename the file\n",
                     false},
        BadFilesCase{
            "a bad file given twice is reported once",
            {{"races/elf.toml", "title = 3\n"}},
            {"dragon", "--races", "@/races/elf.toml", "--races", "@/races"},
            2,
            "quillmarch-names: @/races/elf.toml:1:9: title must be a text in "
            "quotes, not a whole number\n",
            false},
        BadFilesCase{"an empty --races",
                     {},
                     {"dragon", "--races", ""},
                     2,
                     "quillmarch-names: --races '': the path is empty; give a "
                     "race file or a folder of race files\n",
                     false},
        BadFilesCase{"a --races path that is a loop of links",
                     {},
                     {"dragon", "--races", "@/races/elf.toml"},
                     2,
                     "quillmarch-names: @/races/elf.toml: this is a loop of "
                     "symbolic links, not a race file\n",
                     false,
                     {{"races/elf.toml", "elf.toml"}}},
        BadFilesCase{"the user's bad file is not read for another race",
                     {{kUserFolder + "elf.toml", "die = 0\n"},
                      {kUserFolder + "pip.toml", kGoodRace}},
                     {"pip", "--seed", "1"},
                     0,
                     "",
                     true},
        BadFilesCase{"the user's bad file is not read for a built-in title",
                     {{kUserFolder + "elf.toml", ""}},
                     {"ESHK'VAR", "--seed", "1"},
                     0,
                     "",
                     true},
        BadFilesCase{
            "the user's bad file, its race asked",
            {{kUserFolder + "dragon.toml", ""}},
            {"Dragon"},
            2,
            "quillmarch-names: @/" + kUserFolder + "dragon.toml: " + kEmpty,
            false},
        BadFilesCase{
            "the user's bad file, --list",
            {{kUserFolder + "elf.toml", "die = 0\n"},
             {kUserFolder + "pip.toml", kGoodRace}},
            {"--list"},
            0,
            "quillmarch-names: warning: skipped a bad race file: @/" +
                kUserFolder +
                "elf.toml:1:1: unknown key \"die\" in the race; it could be "
                "\"title\", \"pattern_die\", \"translation\", \"shapes\" or "
                "\"tables\"\n",
            true},
        BadFilesCase{"the user's bad file, --tables all",
                     {{kUserFolder + "elf.toml", ""}},
                     {"--tables", "all"},
                     0,
                     "quillmarch-names: warning: skipped a bad race file: @/" +
                         kUserFolder + "elf.toml: " + kEmpty,
                     true},
        BadFilesCase{"the user's bad file, a file's race asked by title",
                     {{kUserFolder + "elf.toml", ""},
                      {kUserFolder + "seed.toml", kGoodRace}},
                     {"PIP"},
                     0,
                     "quillmarch-names: warning: skipped a bad race file: @/" +
                         kUserFolder + "elf.toml: " + kEmpty,
                     true},
        BadFilesCase{
            "the user's bad file, replaced by --races",
            {{kUserFolder + "pip.toml", ""}, {"races/pip.toml", kGoodRace}},
            {"pip", "--races", "@/races"},
            0,
            "",
            true},
        BadFilesCase{
            "the user's race folder a loop of links",
            {},
            {"dragon", "--seed", "1"},
            0,
            "quillmarch-names: warning: @/" +
                kUserFolder.substr(0, kUserFolder.size() - 1) +
                ": your race folder is a loop of symbolic links; its "
                "races are left out\n",
            true,
            {{kUserFolder.substr(0, kUserFolder.size() - 1), "races"}}},
        BadFilesCase{"the user's race folder a file",
                     {{"config/quillmarch/races", "pip"}},
                     {"--list"},
                     0,
                     "quillmarch-names: warning: @/" +
                         kUserFolder.substr(0, kUserFolder.size() - 1) +
                         ": this is not a folder, where the tool looks for "
                         "your race files\n",
                     true},
        // Which fault wins when there are several: the command line's own
        // first, then the race files, then the race asked for.
        BadFilesCase{"a bad count before a bad --races file",
                     {{"races/elf.toml", ""}},
                     {"elf", "--races", "@/races/elf.toml", "--count", "x"},
                     2,
                     "quillmarch-names: --count: 'x' is not a whole number "
                     "of 0 or more. Try 'quillmarch-names --help'.\n",
                     false},
        BadFilesCase{"a table format's fault before a bad --races file",
                     {{"races/elf.toml", ""}},
                     {"elf", "--races", "@/races/elf.toml", "--format",
                      "foundry", "--show-rolls"},
                     2,
                     "quillmarch-names: --show-rolls cannot be used with "
                     "--format foundry. Try 'quillmarch-names --help'.\n",
                     false},
        BadFilesCase{
            "an unknown race of --tables after --output",
            {},
            {"--tables", "dragn", "--format", "foundry", "--output", "@/out"},
            2,
            "quillmarch-names: --tables: unknown race 'dragn' (did "
            "you mean dragon?). Try 'quillmarch-names --help'.\n",
            false},
        BadFilesCase{"the folder's warning before an unknown race",
                     {{kUserFolder + "elf.toml", ""}},
                     {"elk"},
                     2,
                     "quillmarch-names: warning: skipped a bad race file: @/" +
                         kUserFolder + "elf.toml: " + kEmpty +
                         "quillmarch-names: unknown race 'elk' (choose " +
                         quillmarch::testing::RaceIds() +
                         "). Try 'quillmarch-names --help'.\n",
                     false},
        BadFilesCase{"the folder's warning before too many unique names",
                     {{kUserFolder + "elf.toml", ""},
                      {kUserFolder + "p.toml", kGoodRace}},
                     {"PIP", "--unique", "-n", "3"},
                     2,
                     "quillmarch-names: warning: skipped a bad race file: @/" +
                         kUserFolder + "elf.toml: " + kEmpty +
                         "quillmarch-names: --count: 3 is more than the 2 "
                         "different Pip names there are (--unique). Try "
                         "'quillmarch-names --help'.\n",
                     false},
        BadFilesCase{"an unknown race names the files' races too",
                     {{"races/pip.toml", kGoodRace}},
                     {"elf", "--races", "@/races"},
                     2,
                     "quillmarch-names: unknown race 'elf' (choose " +
                         quillmarch::testing::RaceIds(", ") +
                         " or pip). Try 'quillmarch-names --help'.\n",
                     false}),
    quillmarch::testing::ByNumberedLabel());

// --- Output that cannot be written ---------------------------------------

TEST(OutputTest, AClosedPipeEndsTheRunQuietly) {
  // Close-on-exec, so that the tool does not hold the reading end open
  // itself.
  int pipe_fds[2];
  // The flag is lost on the copy that dup2 makes for standard output, so the tool keeps its
  // writing end and nothing else of the pipe.
  ASSERT_EQ(pipe2(pipe_fds, O_CLOEXEC), 0);
  std::FILE* err = std::tmpfile();
  const int null_in = open("/dev/null", O_RDONLY);
  // A hundred million names are far more than a pipe holds, so the tool is still writing when the
  // reader leaves.
  const pid_t pid = Start({"gnomish", "--count", "100000000"}, null_in,
                          pipe_fds[1], fileno(err));
  // With this end open in the test, the read loop below would wait forever if the tool ended
  // without a line, because the pipe would still have a writer.
  close(pipe_fds[1]);
  close(null_in);
  // Like `| head -1`: read one line, then go away.
  std::string first;
  char c;
  while (read(pipe_fds[0], &c, 1) == 1 && c != '\n') first += c;
  // Has to come before the wait: while the reading end is open the tool would block on a full
  // pipe, and neither side would go on.
  close(pipe_fds[0]);
  int wait_status = 0;
  waitpid(pid, &wait_status, 0);
  EXPECT_NE(first.find(": (Translation - "), std::string::npos);
  EXPECT_TRUE(WIFEXITED(wait_status)) << "ended by a signal";
  // 141 is 128 + 13, the status a shell shows for a program ended by SIGPIPE. Here the tool must
  // exit with it by itself; if the signal had killed it, StatusOf would give -13.
  EXPECT_EQ(StatusOf(wait_status), 141);
  EXPECT_EQ(ReadAll(err), "");
  std::fclose(err);
}

class FullDeviceTest
    : public ::testing::TestWithParam<std::vector<std::string>> {};

// A write error is reported, not hidden.
TEST_P(FullDeviceTest, WriteErrorIsReported) {
  // /dev/full refuses every write as a full disk does. The input serves the case that reads its
  // rolls from "-".
  const Result r = RunTool(GetParam(), "3 2\n", "/dev/full");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "quillmarch-names: error writing standard output: No space left "
            "on device\n");
}

// The sizes matter: a short output can wait in a buffer until the end and fail at the last flush,
// while 100000 names fail in the middle of the run. Both must give the same message.
INSTANTIATE_TEST_SUITE_P(
    SmallAndLarge, FullDeviceTest,
    ::testing::Values(std::vector<std::string>{"dragon"},
                      std::vector<std::string>{"dragon", "-n", "100000"},
                      std::vector<std::string>{"gnomish", "--rolls", "3 2"},
                      std::vector<std::string>{"gnomish", "--rolls", "-"},
                      std::vector<std::string>{"--list"},
                      std::vector<std::string>{"--help"}),
    [](const auto& args) {
      // The index comes first, so two labels cannot be the same even if their arguments were.
      std::string label = std::to_string(args.index);
      for (const std::string& arg : args.param) label += " " + arg;
      return quillmarch::testing::TestName(label);
    });

}  // namespace
