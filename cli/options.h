// The command line of quillmarch-names:
//
//   quillmarch-names RACE [--count N] [--seed S] [--unique] [--show-rolls]
//                         [--show-seed] [--format FORMAT]
//   quillmarch-names RACE --rolls LIST [--show-rolls] [--format FORMAT]
//   quillmarch-names --tables RACE|all [--format SHEET] [--output DIR]
//   quillmarch-names --export RACE
//   quillmarch-names --list
//
// with --races PATH, any number of times, in each form. The race a command
// line names is looked up as it is read, among the races that the
// RaceSource loads then.
#ifndef QUILLMARCH_CLI_OPTIONS_H_
#define QUILLMARCH_CLI_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/dice_sheet.h"
#include "cli/output.h"
#include "cli/race_catalog.h"

namespace quillmarch::cli {

inline constexpr std::string_view kProgramName = "quillmarch-names";

// Without --format.
inline constexpr Format kDefaultFormat = Format::kText;
inline constexpr SheetFormat kDefaultSheetFormat = SheetFormat::kMarkdown;

struct Options {
  enum class Mode {
    kBatch,           // --count names from --seed or a fresh seed
    kRolls,           // one name from the --rolls list
    kRollsFromInput,  // --rolls -: one name per line of standard input
    kList,            // --list: the race ids and their name counts
    kTables,          // --tables: the dice sheet of a race or of all
    kExport,          // --export: a race as a race file
  };

  Mode mode = Mode::kBatch;
  // RACE, or the race of --tables or --export, as given.
  std::string race_name;
  // The race of race_name: the command line finds it, and a program that
  // fills Options itself calls ResolveRace.
  const ToolRace* race = nullptr;
  // --races, in the order given.
  std::vector<std::string> race_paths;
  std::uint64_t count = 1;
  std::optional<std::uint64_t> seed;  // unset: an unpredictable seed
  std::string rolls;                  // the --rolls list
  Format format = kDefaultFormat;
  bool show_rolls = false;  // each name with the rolls that built it
  bool unique = false;      // a batch of different names
  bool show_seed = false;   // the batch's seed on standard error
  bool all_races = false;   // --tables all
  SheetFormat sheet_format = kDefaultSheetFormat;
  // --output: the folder that tables go to, a file each; empty for
  // standard output. --force lets them replace files there.
  std::string output_dir;
  bool force = false;
  // A unique batch of a race whose names cannot be counted (NameCount) ends
  // with an error after this many draws in a row without a new name, as
  // it may have asked for more names than the race has.
  std::uint64_t give_up_after = kGiveUpDraws;

  static constexpr std::uint64_t kGiveUpDraws = 100'000'000;
};

// What reading the command line came to: options to run with, or a text
// for standard output (--help, --version) and an exit status, or an error
// message (without the program name) and exit status 2. The message names
// the option or argument at fault and ends in "Try 'quillmarch-names
// --help'."; an option given more than once takes its last value.
struct CommandLine {
  std::optional<Options> options;
  std::string output;
  std::string error;
  int exit_code = 0;
  // Whether the race files' faults come before `error`: they were loaded
  // to look the race up, and the error is about that race (none found, or
  // fewer names than --unique asks for), or `error` is empty and the files
  // at fault end the run.
  bool races_first = false;
};

// Reads the command line. The race it names is found among the races of
// `races`, which it loads with the --races paths and the race asked for;
// it loads none for --list and --tables all, nor when the command line is
// at fault otherwise.
CommandLine ParseCommandLine(int argc, const char* const* argv,
                             RaceSource& races);

// The option values, each throwing UsageError that names the option, for
// a program that takes them other than from a command line (the command
// line's own messages are the same). The names of formats are taken in
// any case.
std::uint64_t ParseCount(std::string_view text);
std::uint64_t ParseSeed(std::string_view text);
Format ParseFormat(std::string_view text);

// The race of `catalog` whose id or, failing that, title is `text` in any
// case ("Dragon", "ESHK'VAR", "eshkvar"), or nullptr. Of two races of one
// title, a built-in race comes before a file's, and of two files' races
// the one whose id comes first in --list.
const ToolRace* FindRace(std::string_view text, const RaceCatalog& catalog);

// Finds the race of options.race_name in `catalog` (none for --list and
// --tables all) and refuses a --unique count above the race's number of
// names, as the command line does. Throws UsageError naming the option,
// without the pointer to --help (WithTryHelp adds it).
void ResolveRace(Options& options, const RaceCatalog& catalog);

// `message` as a command line's error: ". Try 'quillmarch-names --help'."
// after it.
std::string WithTryHelp(std::string_view message);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_OPTIONS_H_
