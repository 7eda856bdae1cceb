#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <charconv>
#include <limits>
#include <system_error>

#include "cli/usage_error.h"
#include "quillmarch/distinct_names.h"

#ifndef QUILLMARCH_VERSION
#error "QUILLMARCH_VERSION must be defined by the build"
#endif

namespace quillmarch::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: quillmarch-names RACE [--count N] [--seed S] [--unique] "
    "[--show-rolls]\n"
    "                        [--format FORMAT]\n"
    "       quillmarch-names RACE --rolls LIST [--show-rolls] [--format "
    "FORMAT]\n"
    "       quillmarch-names --tables RACE|all [--format markdown|tsv]\n"
    "       quillmarch-names --list\n";

constexpr std::string_view kFooter =
    "Formats:\n"
    "  text  Name: (Translation - translation).   as the desktop program "
    "copies it\n"
    "  name  the name alone\n"
    "  tsv   name, a tab, translation\n"
    "  json  JSON Lines with the keys race, name and translation\n"
    "With --tables: markdown (default), a page to print, or tsv, one line a "
    "table\nrow (table, die, rolls, text, meaning) for a spreadsheet.\n"
    "\n"
    "--show-rolls ends a text or name line in \" [d20 20, d100 3, ...]\", adds "
    "the\nrolls as a third tsv column and as the json key rolls; --rolls "
    "takes them back.\n"
    "--unique never repeats a name within the batch, so N is at most the "
    "number of\ndifferent names of the race that --list shows. Close to that "
    "number a batch\ntakes long, as the last new names turn up rarely among "
    "the repeats.\n"
    "\n"
    "Examples:\n"
    "  quillmarch-names dragon --count 5\n"
    "  quillmarch-names halfling --seed 42 --count 1000 --format tsv\n"
    "  quillmarch-names dragon --rolls 20,3,16,72,72,98\n"
    "  quillmarch-names gnomish --rolls - < rolls.txt\n"
    "  quillmarch-names eshkvar --count 9900 --unique --seed 1\n"
    "  quillmarch-names drow --show-rolls --format tsv\n"
    "  quillmarch-names --tables halfling > halfling-dice.md\n"
    "\n"
    "Exit status: 0 on success, 1 when the output cannot be written, 2 for "
    "a bad\ncommand line or bad rolls, 141 when the reader of the output "
    "went away.";

// The usage forms first, then the description; each option shows its
// value's name only (the conflicts are stated in the usage forms).
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter() { column_width(22); }

  std::string make_usage(const CLI::App* app, std::string) const override {
    return std::string(kUsage) + "\n" + app->get_description() + "\n";
  }
  std::string make_description(const CLI::App*) const override { return {}; }
  std::string make_option_opts(const CLI::Option* option) const override {
    const std::string& type = option->get_type_name();
    return type.empty() ? std::string() : " " + type;
  }
};

// A whole number 0 to 2^64 - 1, digits only.
std::optional<std::uint64_t> ParseUnsigned(std::string_view text,
                                           bool& too_large) {
  too_large = false;
  if (text.empty() || text[0] < '0' || text[0] > '9') return std::nullopt;
  std::uint64_t value = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  if (error == std::errc::result_out_of_range) {
    too_large = true;
    return std::nullopt;
  }
  if (error != std::errc()) return std::nullopt;
  return value;
}

const std::string kMaxUnsigned =
    std::to_string(std::numeric_limits<std::uint64_t>::max());

}  // namespace

std::string RaceIdList() {
  std::string list;
  for (std::size_t i = 0; i < kRaces.size(); ++i) {
    if (i > 0) list += (i + 1 == kRaces.size()) ? " or " : ", ";
    list += kRaces[i].id();
  }
  return list;
}

std::uint64_t ParseCount(std::string_view text) {
  bool too_large = false;
  if (const auto value = ParseUnsigned(text, too_large)) return *value;
  if (too_large) {
    throw UsageError("--count: " + Quoted(text) + " is too large (at most " +
                     kMaxUnsigned + ")");
  }
  throw UsageError("--count: " + Quoted(text) + " is not a whole number >= 0");
}

std::uint64_t ParseSeed(std::string_view text) {
  bool too_large = false;
  if (const auto value = ParseUnsigned(text, too_large)) return *value;
  throw UsageError("--seed: " + Quoted(text) +
                   " is not an unsigned 64-bit number (0 to " + kMaxUnsigned +
                   ")");
}

Format ParseFormat(std::string_view text) {
  if (text == "text") return Format::kText;
  if (text == "name") return Format::kName;
  if (text == "tsv") return Format::kTsv;
  if (text == "json") return Format::kJson;
  throw UsageError("--format: unknown format " + Quoted(text) +
                   " (choose text, name, tsv or json)");
}

Race ParseRaceArgument(std::string_view text) {
  if (const auto race = ParseRace(text)) return *race;
  throw UsageError("unknown race " + Quoted(text) + " (choose " + RaceIdList() +
                   ")");
}

std::optional<Race> ParseTablesArgument(std::string_view text) {
  if (text.size() == 3 && (text[0] | 0x20) == 'a' && (text[1] | 0x20) == 'l' &&
      (text[2] | 0x20) == 'l') {
    return std::nullopt;
  }
  if (const auto race = ParseRace(text)) return *race;
  throw UsageError("--tables: unknown race " + Quoted(text) + " (choose " +
                   RaceIdList() + ", or all)");
}

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CLI::App app(
      "Makes up fantasy character names for tabletop role-playing "
      "games, each with\na translation that glosses every piece of "
      "it. Without --seed every run\ndraws an unpredictable seed. "
      "Rolls are whole numbers separated by commas\nand/or blanks; a roll "
      "may name its die before it, as in d20 20.",
      std::string(kProgramName));
  app.formatter(std::make_shared<HelpFormatter>());
  app.footer(std::string(kFooter));
  app.set_version_flag("--version",
                       std::string(kProgramName) + " " + QUILLMARCH_VERSION);

  std::string race_text;
  std::string count_text;
  std::string seed_text;
  std::string rolls_text;
  std::string format_text = "text";
  std::string tables_text;
  bool list = false;
  bool show_rolls = false;
  bool unique = false;

  CLI::Option* race_option =
      app.add_option("RACE", race_text,
                     "One of " + RaceIdList() +
                         ", in any case; a title such as Eshk'Var "
                         "also works");
  race_option->type_name("");
  CLI::Option* count_option =
      app.add_option("-n,--count", count_text, "How many names (default 1)");
  count_option->type_name("N");
  CLI::Option* seed_option = app.add_option(
      "--seed", seed_text,
      "A seed from 0 to 2^64-1: the same seed and count give the same "
      "names");
  seed_option->type_name("S");
  CLI::Option* rolls_option = app.add_option(
      "--rolls", rolls_text,
      "One name from these die rolls in draw order, re-drawn rolls "
      "included; - reads one list a line from standard input");
  rolls_option->type_name("LIST");
  CLI::Option* format_option = app.add_option(
      "-f,--format", format_text, "text (default), name, tsv or json");
  format_option->type_name("FORMAT");
  CLI::Option* list_option =
      app.add_flag("--list", list,
                   "Print the race ids, one a line, each with a tab and the "
                   "number of different names the race can make");
  CLI::Option* show_rolls_option = app.add_flag(
      "--show-rolls", show_rolls,
      "Show with each name the die rolls that built it, in draw order, "
      "re-drawn rolls included");
  CLI::Option* unique_option =
      app.add_flag("--unique", unique,
                   "Make the --count names all different from each other");
  CLI::Option* tables_option = app.add_option(
      "--tables", tables_text,
      "A sheet for making RACE's names with real dice (all: every race): "
      "the shapes, the steps in rolling order, every table");
  tables_option->type_name("RACE");

  rolls_option->excludes(count_option)->excludes(seed_option);
  list_option->excludes(race_option)
      ->excludes(count_option)
      ->excludes(seed_option)
      ->excludes(rolls_option)
      ->excludes(format_option)
      ->excludes(tables_option)
      ->excludes(show_rolls_option)
      ->excludes(unique_option);
  unique_option->excludes(rolls_option);
  tables_option->excludes(show_rolls_option)->excludes(unique_option);
  tables_option->excludes(race_option)
      ->excludes(count_option)
      ->excludes(seed_option)
      ->excludes(rolls_option);

  CommandLine result;
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.output = app.help();
    return result;
  } catch (const CLI::CallForVersion& e) {
    result.output = std::string(e.what()) + "\n";
    return result;
  } catch (const CLI::ParseError& e) {
    result.error = e.what();
    result.exit_code = kExitUsage;
    return result;
  }

  try {
    Options options;
    if (list) {
      options.mode = Options::Mode::kList;
      result.options = options;
      return result;
    }
    if (tables_option->count() > 0) {
      options.mode = Options::Mode::kTables;
      const std::optional<Race> race = ParseTablesArgument(tables_text);
      options.all_races = !race;
      if (race) options.race = *race;
      if (format_option->count() > 0) {
        options.sheet_format = ParseSheetFormat(format_text);
      }
      result.options = options;
      return result;
    }
    if (race_option->count() == 0) {
      throw UsageError("missing RACE (choose " + RaceIdList() + ")");
    }
    options.race = ParseRaceArgument(race_text);
    options.format = ParseFormat(format_text);
    if (rolls_option->count() > 0) {
      options.mode = rolls_text == "-" ? Options::Mode::kRollsFromInput
                                       : Options::Mode::kRolls;
      options.rolls = rolls_text;
    } else {
      if (count_option->count() > 0) options.count = ParseCount(count_text);
      if (seed_option->count() > 0) options.seed = ParseSeed(seed_text);
      options.unique = unique;
      if (unique && options.count > DistinctNameCount(options.race)) {
        throw UsageError(
            "--count: " + std::to_string(options.count) + " is more than the " +
            std::to_string(DistinctNameCount(options.race)) + " different " +
            std::string(InfoFor(options.race).title()) +
            " names there are (--unique)");
      }
    }
    options.show_rolls = show_rolls;
    result.options = options;
  } catch (const UsageError& e) {
    result.error = e.what();
    result.exit_code = kExitUsage;
  }
  return result;
}

}  // namespace quillmarch::cli
