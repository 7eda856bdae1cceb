// The command line of quillmarch-names:
//
//   quillmarch-names RACE [--count N] [--seed S] [--unique] [--show-rolls]
//                         [--show-seed] [--format FORMAT]
//   quillmarch-names RACE --rolls LIST [--show-rolls] [--format FORMAT]
//   quillmarch-names --tables RACE|all [--format markdown|tsv]
//   quillmarch-names --list
#ifndef QUILLMARCH_CLI_OPTIONS_H_
#define QUILLMARCH_CLI_OPTIONS_H_

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cli/dice_sheet.h"
#include "cli/output.h"
#include "quillmarch/races.h"

namespace quillmarch::cli {

inline constexpr std::string_view kProgramName = "quillmarch-names";

struct Options {
  enum class Mode {
    kBatch,           // --count names from --seed or a fresh seed
    kRolls,           // one name from the --rolls list
    kRollsFromInput,  // --rolls -: one name per line of standard input
    kList,            // --list: the race ids and their name counts
    kTables,          // --tables: the dice sheet of a race or of all
  };

  Mode mode = Mode::kBatch;
  Race race = Race::kGnomish;
  std::uint64_t count = 1;
  std::optional<std::uint64_t> seed;  // unset: an unpredictable seed
  std::string rolls;                  // the --rolls list
  Format format = Format::kText;
  bool show_rolls = false;  // each name with the rolls that built it
  bool unique = false;      // a batch of different names
  bool show_seed = false;   // the batch's seed on standard error
  bool all_races = false;   // --tables all
  SheetFormat sheet_format = SheetFormat::kMarkdown;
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
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// The option values, each throwing UsageError that names the option. The
// names of formats, races and "all" are taken in any case.
std::uint64_t ParseCount(std::string_view text);
std::uint64_t ParseSeed(std::string_view text);
Format ParseFormat(std::string_view text);
Race ParseRaceArgument(std::string_view text);
// A race, or nothing for "all" (in any case).
std::optional<Race> ParseTablesArgument(std::string_view text);

// "gnomish, halfling, dragon, sundrak, eshkvar or drow".
std::string RaceIdList();

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_OPTIONS_H_
