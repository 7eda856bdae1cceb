#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "cli/line_reader.h"
#include "cli/race_catalog.h"
#include "cli/usage_error.h"
#include "quillmarch/race_files.h"
#include "quillmarch/races.h"

#ifndef QUILLMARCH_VERSION
#error "QUILLMARCH_VERSION must be defined by the build"
#endif

namespace quillmarch::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: quillmarch-names RACE [--count N] [--seed S] [--unique] "
    "[--show-rolls]\n"
    "                        [--show-seed] [--format FORMAT]\n"
    "       quillmarch-names RACE --rolls LIST [--show-rolls] [--format "
    "FORMAT]\n"
    "       quillmarch-names --tables RACE|all [--format markdown|tsv]\n"
    "       quillmarch-names --export RACE\n"
    "       quillmarch-names --list\n"
    "Each with --races PATH, as often as needed.\n";

constexpr std::string_view kTryHelp = "Try 'quillmarch-names --help'.";

// `text` with its ASCII capitals made small, as races are found in any
// case.
std::string Lowered(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// For the help, the first built-in race's title that is not its id in
// another case ("Eshk'Var", not "Dragon").
std::string TitleUnlikeItsId() {
  for (const RaceInfo& race : kRaces) {
    if (Lowered(race.title()) != race.id()) return std::string(race.title());
  }
  return std::string(kRaces.front().title());
}

// The race of `catalog` whose id or title `text` is a slip of ("dragn",
// "halfing"), or nullptr.
const ToolRace* NearestRace(std::string_view text, const RaceCatalog& catalog) {
  std::vector<const ToolRace*> races;
  std::vector<std::string> names;
  for (const ToolRace* race : catalog.races()) {
    races.push_back(race);
    names.push_back(Lowered(race->id()));
    races.push_back(race);
    names.push_back(Lowered(race->title()));
  }
  const std::vector<std::string_view> words(names.begin(), names.end());
  const std::optional<std::size_t> nearest = NearMiss(Lowered(text), words);
  return nearest ? races[*nearest] : nullptr;
}

// The footer gives the shortest line limit of --rolls - and the draws after
// which --unique gives up in figures, wrapped by hand.
static_assert(LineReader::kMinLimit == 4096);
static_assert(Options::kGiveUpDraws == 100'000'000);
constexpr std::string_view kFooter =
    "Formats (in any case):\n"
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
    "With --rolls -, one name a line, as long as any roll list the race "
    "prints\n(4096 bytes at least); blank lines and lines that begin with # "
    "are skipped.\nA longer line is an error.\n"
    "--unique never repeats a name within the batch, so N is at most the "
    "number of\ndifferent names of the race that --list shows. Close to that "
    "number a batch\ntakes long, as the last new names turn up rarely among "
    "the repeats; on a\nterminal a progress line shows on standard error.\n"
    "An option given twice takes its last value.\n"
    "\n"
    "Race files (TOML, described in `man quillmarch-races`) in\n"
    "$XDG_CONFIG_HOME/quillmarch/races/ (~/.config/quillmarch/races/) are "
    "loaded on\nevery run. A file's race replaces the built-in race of its "
    "id, and a race of\n--races one of that folder. A bad file stops the "
    "run; one in the folder only\nwarns when the race asked for is built in. "
    "Where a race's names cannot be\ncounted, --list shows \"unknown\" and "
    "--unique gives up after 100000000 draws\nin a row without a new name.\n"
    "\n"
    "Examples:\n"
    "  quillmarch-names dragon --count 5\n"
    "  quillmarch-names halfling --seed 42 --count 1000 --format tsv\n"
    "  quillmarch-names dragon --rolls 20,3,16,72,72,98\n"
    "  quillmarch-names gnomish --rolls - < rolls.txt\n"
    "  quillmarch-names eshkvar --count 9900 --unique --seed 1\n"
    "  quillmarch-names drow --show-rolls --format tsv\n"
    "  quillmarch-names sundrak --count 20 --show-seed\n"
    "  quillmarch-names --tables halfling > halfling-dice.md\n"
    "  quillmarch-names --export halfling > my-halfling.toml\n"
    "  quillmarch-names my-halfling --races my-halfling.toml --count 5\n"
    "\n"
    "Exit status: 0 on success, 1 when the output cannot be written or "
    "memory runs\nout, 2 for a bad command line, bad rolls or a bad race file, "
    "141 when the\nreader of the output went away.";

// The width of a help line; option texts are wrapped to fit it.
constexpr std::size_t kHelpWidth = 80;
constexpr std::size_t kHelpColumn = 22;

// `text` broken at blanks into lines of at most `width` characters.
std::string Wrapped(std::string_view text, std::size_t width) {
  std::string out;
  std::size_t line = 0;
  while (!text.empty()) {
    const std::size_t blank = text.find(' ');
    const std::string_view word = text.substr(0, blank);
    if (line > 0 && line + 1 + word.size() > width) {
      out += '\n';
      line = 0;
    } else if (line > 0) {
      out += ' ';
      ++line;
    }
    out += word;
    line += word.size();
    text = blank == std::string_view::npos ? std::string_view()
                                           : text.substr(blank + 1);
  }
  return out;
}

// The usage forms first, then the description; each option shows its
// value's name only (the conflicts are stated in the usage forms), and its
// text wrapped to fit 80 columns.
class HelpFormatter : public CLI::Formatter {
 public:
  HelpFormatter() { column_width(kHelpColumn); }

  std::string make_usage(const CLI::App* app, std::string) const override {
    return std::string(kUsage) + "\n" + app->get_description() + "\n";
  }
  std::string make_description(const CLI::App*) const override { return {}; }
  std::string make_option_opts(const CLI::Option* option) const override {
    const std::string& type = option->get_type_name();
    return type.empty() ? std::string() : " " + type;
  }
  std::string make_option_desc(const CLI::Option* option) const override {
    return Wrapped(option->get_description(), kHelpWidth - kHelpColumn);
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

// The options that take a value, by every name, and the flags, by their
// long names: what the command line is checked against before the parser
// sees it, so that a message can name the option in the tool's words.
struct ValueOption {
  std::string_view name;   // as the messages name it
  std::string_view alias;  // its short name, or empty
  std::string_view value;  // the value's name
};
constexpr ValueOption kValueOptions[] = {
    {"--count", "-n", "N"},       {"--seed", "", "S"},
    {"--rolls", "", "LIST"},      {"-f,--format", "-f", "FORMAT"},
    {"--tables", "", "RACE|all"}, {"--export", "", "RACE"},
    {"--races", "", "PATH"},
};
constexpr std::string_view kFlags[] = {"--unique", "--show-rolls",
                                       "--show-seed", "--list", "--version"};
constexpr std::string_view kLongOptions[] = {
    "--count",  "--seed",    "--rolls",  "--format",     "--tables",
    "--export", "--races",   "--unique", "--show-rolls", "--show-seed",
    "--list",   "--version", "--help"};

// One of the tool's options, as a whole argument.
bool IsOptionName(std::string_view arg) {
  for (const std::string_view name : kLongOptions) {
    if (arg == name) return true;
  }
  return arg == "-n" || arg == "-f" || arg == "-h";
}

std::string_view LongName(const ValueOption& option) {
  const std::size_t comma = option.name.find(',');
  return comma == std::string_view::npos ? option.name
                                         : option.name.substr(comma + 1);
}

bool LooksLikeOption(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  // A negative number is a value, as the parser takes it.
  return !(arg[1] >= '0' && arg[1] <= '9');
}

// One of the tool's options, alone or with its value ("--count=5", "-n5").
bool IsOptionForm(std::string_view arg) {
  if (arg.substr(0, 2) == "--")
    return IsOptionName(arg.substr(0, arg.find('=')));
  return arg.size() >= 2 && IsOptionName(arg.substr(0, 2));
}

// An option's value missing at the end of the command line, or a value
// given to a flag ("--unique=3"): the parser's own messages for these do
// not say which option is at fault. Returns the first argument before "--"
// that looks like an option but is none of the tool's: the parser takes
// some of them ("---count") for RACE, so the command line's own order
// tells which one it is.
std::optional<std::string> CheckOptionValues(int argc,
                                             const char* const* argv) {
  std::optional<std::string> unknown;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (!unknown && LooksLikeOption(arg) && !IsOptionForm(arg)) {
      unknown = std::string(arg);
    }
    for (const ValueOption& option : kValueOptions) {
      const std::string needs = std::string(LongName(option)) +
                                " needs a value " + std::string(option.value);
      if (arg.size() == LongName(option).size() + 1 &&
          arg.substr(0, arg.size() - 1) == LongName(option) &&
          arg.back() == '=') {
        throw UsageError(needs);
      }
      if (arg == LongName(option) ||
          (!option.alias.empty() && arg == option.alias)) {
        if (i + 1 == argc) throw UsageError(needs);
        // The parser would take the next option for the value.
        const std::string_view next = argv[i + 1];
        if (IsOptionName(next)) {
          throw UsageError(needs + " before " + std::string(next));
        }
        ++i;  // the value, whatever it looks like
        break;
      }
    }
    for (const std::string_view flag : kFlags) {
      if (arg.size() > flag.size() && arg.substr(0, flag.size()) == flag &&
          arg[flag.size()] == '=') {
        throw UsageError(std::string(flag) + " takes no value, but was given " +
                         Quoted(arg.substr(flag.size() + 1)));
      }
    }
  }
  return unknown;
}

// "unknown option '--cou' (did you mean --count?)".
std::string UnknownOption(std::string_view arg) {
  const std::string_view name = arg.substr(0, arg.find('='));
  std::string message = "unknown option " + Quoted(name);
  if (name.size() > 2 && name.substr(0, 2) == "--") {
    std::string_view match;
    int matches = 0;
    for (const std::string_view option : kLongOptions) {
      if (option.substr(0, name.size()) == name) {
        match = option;
        ++matches;
      }
    }
    if (matches == 1) {
      return message + " (did you mean " + std::string(match) + "?)";
    }
  }
  // A slip of the fingers: "--cout", "--fromat", "---count".
  if (name.size() > 2) {
    if (const std::optional<std::size_t> nearest =
            NearMiss(name, kLongOptions)) {
      message += " (did you mean " + std::string(kLongOptions[*nearest]) + "?)";
    }
  }
  return message;
}

std::string Conflict(std::string_view a, std::string_view b) {
  return std::string(a) + " cannot be used with " + std::string(b);
}

}  // namespace

std::string WithTryHelp(std::string_view message) {
  return std::string(message) + ". " + std::string(kTryHelp);
}

std::uint64_t ParseCount(std::string_view text) {
  bool too_large = false;
  if (const auto value = ParseUnsigned(text, too_large)) return *value;
  if (too_large) {
    throw UsageError("--count: " + Quoted(text) + " is too large (at most " +
                     kMaxUnsigned + ")");
  }
  throw UsageError("--count: " + Quoted(text) +
                   " is not a whole number of 0 or more");
}

std::uint64_t ParseSeed(std::string_view text) {
  bool too_large = false;
  if (const auto value = ParseUnsigned(text, too_large)) return *value;
  throw UsageError("--seed: " + Quoted(text) +
                   " is not an unsigned 64-bit number (0 to " + kMaxUnsigned +
                   ")");
}

Format ParseFormat(std::string_view text) {
  if (EqualsIgnoringCase(text, "text")) return Format::kText;
  if (EqualsIgnoringCase(text, "name")) return Format::kName;
  if (EqualsIgnoringCase(text, "tsv")) return Format::kTsv;
  if (EqualsIgnoringCase(text, "json")) return Format::kJson;
  throw UsageError("--format: unknown format " + Quoted(text) +
                   " (choose text, name, tsv or json)");
}

void ResolveRace(Options& options, const RaceCatalog& catalog) {
  using Mode = Options::Mode;
  options.race = nullptr;
  if (options.mode == Mode::kList ||
      (options.mode == Mode::kTables && options.all_races)) {
    return;
  }
  options.race = catalog.Find(options.race_name);
  if (options.race == nullptr) {
    const std::string prefix = options.mode == Mode::kTables   ? "--tables: "
                               : options.mode == Mode::kExport ? "--export: "
                                                               : "";
    const std::string unknown =
        prefix + "unknown race " + Quoted(options.race_name);
    if (const ToolRace* near = NearestRace(options.race_name, catalog)) {
      throw UsageError(unknown + " (did you mean " + std::string(near->id()) +
                       "?)");
    }
    throw UsageError(unknown + " (choose " + catalog.IdList() +
                     (options.mode == Mode::kTables ? ", or all)" : ")"));
  }
  if (options.mode == Mode::kBatch && options.unique) {
    const std::optional<std::uint64_t> names = NameCount(*options.race);
    if (names && options.count > *names) {
      throw UsageError("--count: " + std::to_string(options.count) +
                       " is more than the " + std::to_string(*names) +
                       " different " + std::string(options.race->title()) +
                       " names there are (--unique)");
    }
  }
}

namespace {

// The command line read into options; throws UsageError.
std::optional<Options> ReadCommandLine(int argc, const char* const* argv,
                                       CommandLine& result) {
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
  // Unknown options and extra arguments are left over rather than thrown,
  // so that the message can name the first of them in the tool's words.
  app.allow_extras();

  std::string race_text;
  std::string count_text;
  std::string seed_text;
  std::string rolls_text;
  std::string format_text = "text";
  std::string tables_text;
  bool list = false;
  bool show_rolls = false;
  bool show_seed = false;
  bool unique = false;

  const std::string built_in_ids = RaceCatalog().IdList();
  CLI::Option* race_option = app.add_option(
      "RACE", race_text,
      "One of " + built_in_ids +
          ", or the id of a race file, in any case; a title such as " +
          TitleUnlikeItsId() + " also works");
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
                   "number of different names the race can make, then a tab "
                   "and where the race is from: built in, or its file");
  CLI::Option* show_rolls_option = app.add_flag(
      "--show-rolls", show_rolls,
      "Show with each name the die rolls that built it, in draw order, "
      "re-drawn rolls included");
  CLI::Option* show_seed_option = app.add_flag(
      "--show-seed", show_seed,
      "Print the batch's seed on standard error, as \"quillmarch-names: "
      "seed S\", so that --seed S makes the same batch again");
  CLI::Option* unique_option =
      app.add_flag("--unique", unique,
                   "Make the --count names all different from each other");
  CLI::Option* tables_option = app.add_option(
      "--tables", tables_text,
      "A sheet for making RACE's names with real dice (all: every race): "
      "the shapes, the steps in rolling order, every table");
  tables_option->type_name("RACE");
  std::string export_text;
  CLI::Option* export_option = app.add_option(
      "--export", export_text,
      "Print RACE, built in or from a file, as a race file: loaded back "
      "under any id it makes the same names");
  export_option->type_name("RACE");
  std::vector<std::string> race_paths;
  CLI::Option* races_option = app.add_option(
      "--races", race_paths,
      "Load a race file, or every *.toml file of a folder; may be given "
      "again");
  races_option->type_name("PATH");
  races_option->multi_option_policy(CLI::MultiOptionPolicy::TakeAll);
  races_option->allow_extra_args(false);
  for (CLI::Option* option :
       {race_option, count_option, seed_option, rolls_option, format_option,
        tables_option, export_option}) {
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }

  const std::optional<std::string> unknown = CheckOptionValues(argc, argv);
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.output = app.help();
    return std::nullopt;
  } catch (const CLI::CallForVersion& e) {
    result.output = std::string(e.what()) + "\n";
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    // Whatever the checks above did not foresee, quoted as any user text.
    throw UsageError("cannot read the command line: " + Quoted(e.what()));
  }

  // Unknown options first: with one of them, what follows may be its value.
  if (unknown) throw UsageError(UnknownOption(*unknown));
  // The parser leaves "--", which ends the options, among the extras; what
  // follows it is RACE or an argument too many, whatever it looks like.
  std::vector<std::string> extras = app.remaining();
  if (const auto marker = std::find(extras.begin(), extras.end(), "--");
      marker != extras.end()) {
    extras.erase(marker);
  }
  if (!extras.empty()) {
    throw UsageError("unexpected argument " + Quoted(extras.front()) +
                     (race_option->count() > 0
                          ? " (RACE is " + Quoted(race_text) + " already)"
                          : std::string()));
  }

  const bool has_race = race_option->count() > 0;
  const std::string race_named = "RACE " + Quoted(race_text);
  struct Given {
    const CLI::Option* option;
    std::string_view name;
  };
  const Given others[] = {
      {count_option, "--count"},         {seed_option, "--seed"},
      {rolls_option, "--rolls"},         {format_option, "--format"},
      {tables_option, "--tables"},       {show_rolls_option, "--show-rolls"},
      {show_seed_option, "--show-seed"}, {unique_option, "--unique"},
      {export_option, "--export"},
  };
  // `option` given with any of `conflicting`: an error naming both.
  auto check_conflicts =
      [&](std::string_view option,
          std::initializer_list<std::string_view> conflicting, bool with_race) {
        if (with_race && has_race)
          throw UsageError(Conflict(option, race_named));
        for (const std::string_view name : conflicting) {
          for (const Given& given : others) {
            if (given.name == name && given.option->count() > 0) {
              throw UsageError(Conflict(option, name));
            }
          }
        }
      };

  Options options;
  options.race_paths = race_paths;
  if (list_option->count() > 0) {
    check_conflicts("--list",
                    {"--count", "--seed", "--rolls", "--format", "--tables",
                     "--export", "--show-rolls", "--show-seed", "--unique"},
                    true);
    options.mode = Options::Mode::kList;
    return options;
  }
  if (tables_option->count() > 0) {
    check_conflicts("--tables",
                    {"--count", "--seed", "--rolls", "--export", "--show-rolls",
                     "--show-seed", "--unique"},
                    true);
    options.mode = Options::Mode::kTables;
    options.all_races = EqualsIgnoringCase(tables_text, "all");
    if (!options.all_races) options.race_name = tables_text;
    if (format_option->count() > 0) {
      options.sheet_format = ParseSheetFormat(format_text);
    }
    return options;
  }
  if (export_option->count() > 0) {
    check_conflicts("--export",
                    {"--count", "--seed", "--rolls", "--format", "--show-rolls",
                     "--show-seed", "--unique"},
                    true);
    options.mode = Options::Mode::kExport;
    options.race_name = export_text;
    return options;
  }
  if (rolls_option->count() > 0) {
    check_conflicts("--rolls", {"--count", "--seed", "--show-seed", "--unique"},
                    false);
  }
  if (!has_race) {
    throw UsageError("missing RACE (choose " + built_in_ids +
                     ", or a race file's id)");
  }
  options.race_name = race_text;
  options.format = ParseFormat(format_text);
  if (rolls_option->count() > 0) {
    options.mode = rolls_text == "-" ? Options::Mode::kRollsFromInput
                                     : Options::Mode::kRolls;
    options.rolls = rolls_text;
  } else {
    if (count_option->count() > 0) options.count = ParseCount(count_text);
    if (seed_option->count() > 0) options.seed = ParseSeed(seed_text);
    options.unique = unique;
    options.show_seed = show_seed;
  }
  options.show_rolls = show_rolls;
  return options;
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
  CommandLine result;
  try {
    result.options = ReadCommandLine(argc, argv, result);
  } catch (const UsageError& e) {
    result.error = WithTryHelp(e.what());
    result.exit_code = kExitUsage;
  }
  return result;
}

}  // namespace quillmarch::cli
