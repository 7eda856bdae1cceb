#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <charconv>
#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "cli/line_reader.h"
#include "cli/race_catalog.h"
#include "cli/usage_error.h"
#include "quillmarch/letter_case.h"
#include "quillmarch/race_files.h"
#include "quillmarch/races.h"
#include "quillmarch/version.h"

namespace quillmarch::cli {
namespace {

constexpr std::string_view kUsage =
    "Usage: quillmarch-names RACE [--count N] [--seed S] [--unique] "
    "[--show-rolls]\n"
    "                        [--show-seed] [--format FORMAT]\n"
    "       quillmarch-names RACE --rolls LIST [--show-rolls] [--format "
    "FORMAT]\n"
    "       quillmarch-names --tables RACE|all [--format SHEET] [--output "
    "DIR]\n"
    "       quillmarch-names --export RACE\n"
    "       quillmarch-names --list\n"
    "Each with --races PATH, as often as needed.\n";

constexpr std::string_view kTryHelp = "Try 'quillmarch-names --help'.";

// For the help, the first built-in race's title that is not its id in
// another case ("Eshk'Var", not "Dragon").
std::string TitleUnlikeItsId() {
  for (const RaceInfo& race : kRaces) {
    if (AsciiLowered(race.title()) != race.id())
      return std::string(race.title());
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
    names.push_back(AsciiLowered(race->id()));
    races.push_back(race);
    names.push_back(AsciiLowered(race->title()));
  }
  const std::vector<std::string_view> words(names.begin(), names.end());
  const std::optional<std::size_t> nearest =
      NearMiss(AsciiLowered(text), words);
  return nearest ? races[*nearest] : nullptr;
}

// That no race of `catalog` is `text`, for RACE (`option` empty) or the
// option that named it.
std::string UnknownRace(std::string_view text, std::string_view option,
                        const RaceCatalog& catalog) {
  const std::string unknown =
      (option.empty() ? std::string() : std::string(option) + ": ") +
      "unknown race " + Quoted(text);
  if (const ToolRace* near = NearestRace(text, catalog)) {
    return unknown + " (did you mean " + std::string(near->id()) + "?)";
  }
  return unknown + " (choose " + catalog.IdList() +
         (option == "--tables" ? ", or all)" : ")");
}

// A --unique batch asks for no more names than its race has.
void CheckUniqueCount(const Options& options) {
  if (options.mode != Options::Mode::kBatch || !options.unique) return;
  const std::optional<std::uint64_t> names = NameCount(*options.race);
  if (names && options.count > *names) {
    throw UsageError("--count: " + std::to_string(options.count) +
                     " is more than the " + std::to_string(*names) +
                     " different " + std::string(options.race->title()) +
                     " names there are (--unique)");
  }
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
    "  csv   RFC 4180: race,name,translation\n"
    "  html, foundry, obsidian   the batch as one table: roll i gives name i\n"
    "Sheets of --tables (SHEET):\n"
    "  markdown  a page to print (default)      html  a page to print from a "
    "browser\n"
    "  tsv       table, die, rolls, text, meaning for a spreadsheet\n"
    "  csv       table,die,from,to,text,meaning (RFC 4180) for a spreadsheet\n"
    "  foundry   Foundry VTT RollTables: a JSON array, or --output DIR for a "
    "file\n            a table, which the table's Import Data takes\n"
    "  obsidian  Dice Roller lookup tables; `dice: [[Note^dragon-syllables]]`"
    " rolls\n"
    "Such tools roll one table at a time: they do not join pieces, give "
    "capitals or\nroll again on repeats. For whole names make a table of a "
    "batch, as below.\n"
    "\n"
    "--show-rolls ends a text or name line in \" [d20 20, d100 3, ...]\", adds "
    "the\nrolls as a third tsv column, a fourth csv field and the json key "
    "rolls; --rolls\ntakes them back.\n"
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
    "$XDG_CONFIG_HOME/quillmarch/races/ (~/.config/quillmarch/races/) are at "
    "hand on\nevery run. A file's race replaces the built-in race of its id, "
    "and a race of\n--races one of that folder. A bad file of --races stops "
    "the run; a bad file in\nthe folder is a warning and its race is left "
    "out, and asking for that race\nstops the run. Where a race's names cannot "
    "be counted, --list shows \"unknown\"\nand --unique gives up after "
    "100000000 draws in a row without a new name.\n"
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
    "  quillmarch-names --tables halfling --format html > halfling-dice.html\n"
    "  quillmarch-names --tables all --format foundry --output tables\n"
    "  quillmarch-names --tables dragon --format obsidian > Dragon.md\n"
    "  quillmarch-names drow -n 100 --unique --format foundry --output tables\n"
    "  quillmarch-names --export halfling > my-halfling.toml\n"
    "  quillmarch-names my-halfling --races my-halfling.toml --count 5\n"
    "\n"
    "Exit status: 0 on success, 1 when the output cannot be written or "
    "memory runs\nout, 2 for a bad command line, bad rolls, a bad race file or "
    "an --output folder\nthat cannot be written or holds the file already, "
    "141 when the reader of the\noutput went away.";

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
  // The value's name without its other choices: "RACE" of "RACE|all",
  // which the messages give whole.
  std::string make_option_opts(const CLI::Option* option) const override {
    const std::string type = option->get_type_name();
    return type.empty() ? std::string() : " " + type.substr(0, type.find('|'));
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

// --count's value; throws UsageError saying what is wrong with `text`,
// which the message of the command line puts after the option's name.
std::uint64_t CountOf(std::string_view text) {
  bool too_large = false;
  if (const auto value = ParseUnsigned(text, too_large)) return *value;
  if (too_large) {
    throw UsageError(Quoted(text) + " is too large (at most " + kMaxUnsigned +
                     ")");
  }
  throw UsageError(Quoted(text) + " is not a whole number of 0 or more");
}

// --seed's value, as CountOf.
std::uint64_t SeedOf(std::string_view text) {
  bool too_large = false;
  if (const auto value = ParseUnsigned(text, too_large)) return *value;
  throw UsageError(Quoted(text) + " is not an unsigned 64-bit number (0 to " +
                   kMaxUnsigned + ")");
}

// What `read` returns, or its UsageError with `option`'s name before it.
template <typename Read>
auto Named(std::string_view option, Read read) {
  try {
    return read();
  } catch (const UsageError& e) {
    throw UsageError(std::string(option) + ": " + e.what());
  }
}

// The names --format takes, each for batches, for --tables' sheets or for
// both; the first of each is its default. The help and the messages list
// them in this order.
struct FormatName {
  std::string_view name;
  std::optional<Format> batch;
  std::optional<SheetFormat> sheet;
};
constexpr FormatName kFormats[] = {
    {"markdown", std::nullopt, SheetFormat::kMarkdown},
    {"text", Format::kText, std::nullopt},
    {"name", Format::kName, std::nullopt},
    {"tsv", Format::kTsv, SheetFormat::kTsv},
    {"json", Format::kJson, std::nullopt},
    {"csv", Format::kCsv, SheetFormat::kCsv},
    {"html", Format::kHtml, SheetFormat::kHtml},
    {"foundry", Format::kFoundry, SheetFormat::kFoundry},
    {"obsidian", Format::kObsidian, SheetFormat::kObsidian},
};
// The first format of each kind is its default.
constexpr bool DefaultsComeFirst() {
  std::optional<Format> batch;
  std::optional<SheetFormat> sheet;
  for (const FormatName& format : kFormats) {
    if (!batch) batch = format.batch;
    if (!sheet) sheet = format.sheet;
  }
  return batch == kDefaultFormat && sheet == kDefaultSheetFormat;
}
static_assert(DefaultsComeFirst());

// The names of the formats for sheets, or for batches.
std::vector<std::string> FormatNames(bool sheet) {
  std::vector<std::string> names;
  for (const FormatName& format : kFormats) {
    if (sheet ? format.sheet.has_value() : format.batch.has_value()) {
      names.emplace_back(format.name);
    }
  }
  return names;
}

// "a, b or c".
std::string OneOf(const std::vector<std::string>& words) {
  std::string text;
  for (std::size_t i = 0; i < words.size(); ++i) {
    if (i > 0) text += i + 1 == words.size() ? " or " : ", ";
    text += words[i];
  }
  return text;
}

// The name of a batch format.
std::string FormatNameOf(Format batch) {
  for (const FormatName& format : kFormats) {
    if (format.batch == batch) return std::string(format.name);
  }
  throw std::logic_error("a format without a name");
}

const FormatName& FormatNamed(std::string_view name) {
  for (const FormatName& format : kFormats) {
    if (format.name == name) return format;
  }
  throw std::logic_error("no format " + std::string(name));
}

// That `text` is no format of sheets, or of batches.
std::string NoSuchFormat(std::string_view text, bool sheet) {
  const std::string choose = " (choose " + OneOf(FormatNames(sheet)) + ")";
  return sheet ? Quoted(text) + " is no format for --tables" + choose
               : "unknown format " + Quoted(text) + choose;
}

// A CLI11 validator for the last value of a repeated option (the one that
// counts), whose message comes after the option's name
// ("--count: 'x' is not ..."). `check` throws UsageError or returns the
// value in the form the parser is to store: a number in plain decimal,
// which is what CLI11's own conversion reads as meant.
CLI::Validator LastValue(std::function<std::string(const std::string&)> check) {
  CLI::Validator validator(
      [check = std::move(check)](std::string& value) {
        try {
          value = check(value);
          return std::string();
        } catch (const UsageError& e) {
          return std::string(e.what());
        }
      },
      "");
  return validator.application_index(0);
}

// --format's transformer: a name of kFormats in any case made the table's
// own (CLI11's IsMember), among the formats of sheets when --tables is
// given and of batches otherwise. The parser has read every option when it
// runs it.
CLI::Validator FormatTransformer(const CLI::Option* tables) {
  const CLI::Validator sheet =
      CLI::IsMember(FormatNames(true), CLI::ignore_case);
  const CLI::Validator batch =
      CLI::IsMember(FormatNames(false), CLI::ignore_case);
  return LastValue([=](const std::string& text) {
    std::string value = text;
    const bool for_sheet = tables->count() > 0;
    if ((for_sheet ? sheet : batch)(value).empty()) return value;
    throw UsageError(NoSuchFormat(text, for_sheet));
  });
}

// A race that the command line names and that cannot be had: no race is
// the text (what() says so), or race files are at fault (what() is empty,
// as the faults are the run's to report). Either is reported after the
// command line's other faults (ReadCommandLine).
class RaceNotFound : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What the command line gives that Options does not hold as it is, as the
// parser stores it.
struct Given {
  std::string race;  // a race's id, once RaceTransformer has found it
  std::uint64_t seed = 0;
  std::string format;  // a name of kFormats
  std::string tables;  // a race's id, or "all"
  std::string exported;
  bool list = false;
  // RACE, --tables and --export as given, which the messages quote.
  std::string race_text;
  std::string tables_text;
  std::string exported_text;
};

// The tool's options in CLI11, in the help's order, each name written
// here once: the messages take the names from the parser.
struct Parser {
  CLI::App app{
      "Makes up fantasy character names for tabletop role-playing "
      "games, each with\na translation that glosses every piece of "
      "it. Without --seed every run\ndraws an unpredictable seed. "
      "Rolls are whole numbers separated by commas\nand/or blanks; a roll "
      "may name its die before it, as in d20 20.",
      std::string(kProgramName)};
  CLI::Option* race;
  CLI::Option* count;
  CLI::Option* seed;
  CLI::Option* rolls;
  CLI::Option* format;
  CLI::Option* list;
  CLI::Option* show_rolls;
  CLI::Option* show_seed;
  CLI::Option* unique;
  CLI::Option* tables;
  CLI::Option* exported;
  CLI::Option* output;
  CLI::Option* force;
  CLI::Option* races;
  RaceSource& race_source;

  Parser(Options& options, Given& given, RaceSource& source);

  // The transformer of an option that names a race (RACE, --tables,
  // --export): the race's id for the text, in any case (FindRace), among
  // the races that race_source loads then, with the --races paths given
  // and the text as the race wanted. `as_given` keeps the text. With
  // `takes_all`, "all" in any case stays "all" and loads nothing. Throws
  // RaceNotFound.
  CLI::Validator RaceTransformer(std::string_view option, bool takes_all,
                                 std::string& as_given);

  // The ways of running other than a batch, in the order their clashes
  // are reported.
  std::array<const CLI::Option*, 4> modes() const {
    return {list, tables, exported, rolls};
  }
};

CLI::Validator Parser::RaceTransformer(std::string_view option, bool takes_all,
                                       std::string& as_given) {
  CLI::Validator validator(
      [this, option = std::string(option), takes_all,
       &as_given](std::string& value) {
        as_given = value;
        if (takes_all && EqualsIgnoringCase(value, "all")) {
          value = "all";
          return std::string();
        }
        const RaceCatalog& catalog = race_source.Load(races->results(), value);
        const RaceFaults& faults = race_source.faults();
        if (!faults.given.empty() || !faults.asked.empty()) {
          throw RaceNotFound("");
        }
        const ToolRace* found = FindRace(value, catalog);
        if (found == nullptr) {
          throw RaceNotFound(UnknownRace(value, option, catalog));
        }
        value = std::string(found->id());
        return std::string();
      },
      "");
  // Of a repeated option, the last value, which counts.
  return validator.application_index(0);
}

Parser::Parser(Options& options, Given& given, RaceSource& source)
    : race_source(source) {
  app.formatter(std::make_shared<HelpFormatter>());
  app.footer(std::string(kFooter));
  app.set_version_flag("--version",
                       std::string(kProgramName) + " " + QUILLMARCH_VERSION);
  // Unknown options and extra arguments are left over rather than thrown,
  // so that the message can name the first of them in the tool's words.
  app.allow_extras();

  count =
      app.add_option("-n,--count", options.count, "How many names (default 1)");
  count->type_name("N")->transform(LastValue(
      [](const std::string& text) { return std::to_string(CountOf(text)); }));
  seed = app.add_option(
      "--seed", given.seed,
      "A seed from 0 to 2^64-1: the same seed and count give the same "
      "names");
  seed->type_name("S")->transform(LastValue(
      [](const std::string& text) { return std::to_string(SeedOf(text)); }));
  rolls = app.add_option(
      "--rolls", options.rolls,
      "One name from these die rolls in draw order, re-drawn rolls "
      "included; - reads one list a line from standard input");
  rolls->type_name("LIST");
  std::vector<std::string> batch_formats = FormatNames(false);
  batch_formats.front() += " (default)";
  format = app.add_option("-f,--format", given.format, OneOf(batch_formats));
  format->type_name("FORMAT");
  list = app.add_flag("--list", given.list,
                      "Print the race ids, one a line, each with a tab and the "
                      "number of different names the race can make, then a "
                      "tab and where the race is from: built in, or its file");
  show_rolls = app.add_flag(
      "--show-rolls", options.show_rolls,
      "Show with each name the die rolls that built it, in draw order, "
      "re-drawn rolls included");
  show_seed = app.add_flag(
      "--show-seed", options.show_seed,
      "Print the batch's seed on standard error, as \"quillmarch-names: "
      "seed S\", so that --seed S makes the same batch again");
  unique = app.add_flag("--unique", options.unique,
                        "Make the --count names all different from each other");
  tables = app.add_option(
      "--tables", given.tables,
      "A sheet for making RACE's names with real dice (all: every race): "
      "the shapes, the steps in rolling order, every table");
  tables->type_name("RACE|all");
  exported = app.add_option(
      "--export", given.exported,
      "Print RACE, built in or from a file, as a race file: loaded back "
      "under any id it makes the same names");
  exported->type_name("RACE");
  output = app.add_option(
      "--output", options.output_dir,
      "With --format foundry, write each table to a file of its own in DIR, "
      "made when missing, and print the files' paths");
  output->type_name("DIR");
  force = app.add_flag("--force", options.force,
                       "Let --output replace files that are there already");
  races = app.add_option(
      "--races", options.race_paths,
      "Load a race file, or every *.toml file of a folder; may be given "
      "again");
  races->type_name("PATH")
      ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)
      ->allow_extra_args(false);
  // RACE comes last, as CLI11 runs the options' validators in the order
  // they are added: a race is looked up once every other value has been
  // checked. The help lists RACE apart all the same.
  race = app.add_option(
      "RACE", given.race,
      "One of " + RaceCatalog().IdList() +
          ", or the id of a race file, in any case; a title such as " +
          TitleUnlikeItsId() + " also works");
  race->type_name("");
  format->transform(FormatTransformer(tables));
  tables->transform(RaceTransformer("--tables", true, given.tables_text));
  exported->transform(RaceTransformer("--export", false, given.exported_text));
  race->transform(RaceTransformer("", false, given.race_text));
  // --output and --force are taken as they are read, not after --tables,
  // whose race is looked up only after them (CheckTableOptions).
  output->trigger_on_parse();
  force->trigger_on_parse();
  for (CLI::Option* option :
       {race, count, seed, rolls, format, tables, exported, output}) {
    option->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  }

  // A batch's own options go with a batch alone; --list, --tables and
  // --export name no RACE and show no rolls; --export and --list take no
  // --format; one way of running at a time.
  for (CLI::Option* batch_only : {count, seed, show_seed, unique}) {
    for (CLI::Option* mode : {list, tables, exported, rolls}) {
      mode->excludes(batch_only);
    }
  }
  for (CLI::Option* mode : {list, tables, exported}) {
    for (CLI::Option* other : {race, rolls, show_rolls}) mode->excludes(other);
  }
  list->excludes(format)->excludes(tables)->excludes(exported);
  exported->excludes(format)->excludes(tables);
  // Files are written of tables alone.
  for (CLI::Option* mode : {list, exported, rolls}) {
    mode->excludes(output)->excludes(force);
  }
}

// A flag takes no value: CLI11 expects none after it.
bool IsFlag(const CLI::Option* option) {
  return option->get_items_expected_max() == 0;
}

bool LooksLikeOption(std::string_view arg) {
  if (arg.size() < 2 || arg[0] != '-') return false;
  // A negative number is a value, as the parser takes it.
  return !(arg[1] >= '0' && arg[1] <= '9');
}

// The tool's option that `arg` names: "--count", "--count=5", "-n" or
// "-n5".
const CLI::Option* OptionOf(const CLI::App& app, std::string_view arg) {
  if (!LooksLikeOption(arg)) return nullptr;
  const std::string_view name = arg.substr(0, 2) == "--"
                                    ? arg.substr(0, arg.find('='))
                                    : arg.substr(0, 2);
  return app.get_option_no_throw(std::string(name));
}

// What the command line holds before the parser reads it.
struct Scan {
  std::optional<std::string> unknown;  // the first unknown option
  bool help = false;
  bool version = false;
};

// An option's value missing (at the end, as "--count=", or before another
// option, which the parser would take for the value) and a value given to
// a flag ("--unique=3") are errors here, as the parser's own messages for
// them do not say which option is at fault. Finds the first argument
// before "--" that looks like an option but is none: the parser takes some
// of them ("---count") for RACE.
Scan ScanCommandLine(const Parser& parser, int argc, const char* const* argv) {
  Scan scan;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    const CLI::Option* option = OptionOf(parser.app, arg);
    if (option == nullptr) {
      if (!scan.unknown && LooksLikeOption(arg)) scan.unknown = arg;
      continue;
    }
    scan.help = scan.help || option == parser.app.get_help_ptr();
    scan.version = scan.version || option == parser.app.get_version_ptr();
    const std::size_t equals =
        arg.substr(0, 2) == "--" ? arg.find('=') : std::string_view::npos;
    if (IsFlag(option)) {
      // "--help=..." shows the help all the same, as it always has.
      if (equals != std::string_view::npos &&
          option != parser.app.get_help_ptr()) {
        throw UsageError(option->get_name() +
                         " takes no value, but was given " +
                         Quoted(arg.substr(equals + 1)));
      }
      continue;
    }
    const std::string needs =
        option->get_name() + " needs a value " + option->get_type_name();
    if (equals != std::string_view::npos) {
      if (equals + 1 == arg.size()) throw UsageError(needs);
      continue;
    }
    if (arg.size() > 2 && arg[1] != '-') continue;  // "-n5"
    if (i + 1 == argc) throw UsageError(needs);
    // The parser would take the next option for the value.
    const std::string_view next = argv[i + 1];
    if (const CLI::Option* taken = OptionOf(parser.app, next);
        taken != nullptr && taken->check_name(std::string(next))) {
      throw UsageError(needs + " before " + std::string(next));
    }
    ++i;  // the value, whatever it looks like
  }
  return scan;
}

// "unknown option '--cou' (did you mean --count?)": an option that the
// name begins, or a near miss of one.
std::string UnknownOption(const CLI::App& app, std::string_view arg) {
  const std::string_view name = arg.substr(0, arg.find('='));
  std::string message = "unknown option " + Quoted(name);
  std::vector<std::string> names;
  for (const CLI::Option* option : app.get_options()) {
    for (const std::string& long_name : option->get_lnames()) {
      names.push_back("--" + long_name);
    }
  }
  if (name.size() > 2 && name.substr(0, 2) == "--") {
    std::vector<std::string> begun;
    for (const std::string& option : names) {
      if (option.substr(0, name.size()) == name) begun.push_back(option);
    }
    if (begun.size() == 1) return message + " (did you mean " + begun[0] + "?)";
  }
  // A slip of the fingers: "--cout", "--fromat", "---count".
  if (name.size() > 2) {
    const std::vector<std::string_view> words(names.begin(), names.end());
    if (const std::optional<std::size_t> nearest = NearMiss(name, words)) {
      message += " (did you mean " + names[*nearest] + "?)";
    }
  }
  return message;
}

// RACE as it was given, quoted, whether or not its transformer ran.
std::string QuotedRace(const Parser& parser, const Given& given) {
  return Quoted(parser.race->get_callback_run()
                    ? given.race_text
                    : parser.race->results().back());
}

// What CLI11 leaves to the tool, in the order the tool reports it before a
// bad value: an argument too many, two options that exclude each other
// (the first way of running given, against RACE or the first option it
// excludes, options with a value before flags), and a missing RACE.
void CheckArguments(const Parser& parser, const Given& given) {
  // The parser leaves "--", which ends the options, among the extras; what
  // follows it is RACE or an argument too many, whatever it looks like.
  std::vector<std::string> extras = parser.app.remaining();
  if (const auto marker = std::find(extras.begin(), extras.end(), "--");
      marker != extras.end()) {
    extras.erase(marker);
  }
  if (!extras.empty()) {
    throw UsageError(
        "unexpected argument " + Quoted(extras.front()) +
        (parser.race->count() > 0
             ? " (RACE is " + QuotedRace(parser, given) + " already)"
             : std::string()));
  }

  std::vector<const CLI::Option*> others = {parser.race};
  for (const bool flags : {false, true}) {
    for (const CLI::Option* option : parser.app.get_options()) {
      if (!option->get_positional() && IsFlag(option) == flags) {
        others.push_back(option);
      }
    }
  }
  for (const CLI::Option* mode : parser.modes()) {
    if (mode->count() == 0) continue;
    const std::set<CLI::Option*> excluded = mode->get_excludes();
    for (const CLI::Option* other : others) {
      if (other->count() > 0 &&
          excluded.count(const_cast<CLI::Option*>(other)) > 0) {
        throw UsageError(mode->get_name() + " cannot be used with " +
                         (other == parser.race
                              ? "RACE " + QuotedRace(parser, given)
                              : other->get_name()));
      }
    }
  }

  const auto is_given = [](const CLI::Option* option) {
    return option->count() > 0;
  };
  if (!is_given(parser.race) && !is_given(parser.list) &&
      !is_given(parser.tables) && !is_given(parser.exported)) {
    throw UsageError("missing RACE (choose " + RaceCatalog().IdList() +
                     ", or a race file's id)");
  }
}

// The way of running that the options given choose, what it runs on, and
// the values that only some ways take.
void SetMode(const Parser& parser, const Given& given, Options& options) {
  using Mode = Options::Mode;
  // The race's id, which the option's transformer made of its text.
  std::string_view id;
  if (parser.list->count() > 0) {
    options.mode = Mode::kList;
  } else if (parser.tables->count() > 0) {
    options.mode = Mode::kTables;
    options.all_races = EqualsIgnoringCase(given.tables, "all");
    if (!options.all_races) {
      options.race_name = given.tables_text;
      id = given.tables;
    }
  } else if (parser.exported->count() > 0) {
    options.mode = Mode::kExport;
    options.race_name = given.exported_text;
    id = given.exported;
  } else {
    options.race_name = given.race_text;
    id = given.race;
    if (parser.rolls->count() > 0) {
      options.mode =
          options.rolls == "-" ? Mode::kRollsFromInput : Mode::kRolls;
    }
    if (parser.seed->count() > 0) options.seed = given.seed;
  }
  if (!id.empty()) options.race = parser.race_source.catalog().WithId(id);
  // FormatTransformer let through only a format of the way of running.
  if (parser.format->count() > 0) {
    const FormatName& format = FormatNamed(given.format);
    if (options.mode == Mode::kTables) {
      options.sheet_format = format.sheet.value();
    } else {
      options.format = format.batch.value();
    }
  }
}

// What --output and the formats that hold a batch as one table take: files
// are written in the format that Foundry imports one a file; such a table
// holds one name or more and no rolls beside them.
void CheckTableOptions(const Parser& parser, Options& options) {
  if (parser.force->count() > 0 && parser.output->count() == 0) {
    throw UsageError("--force needs --output");
  }
  const bool tables = options.mode == Options::Mode::kTables;
  if (parser.output->count() > 0) {
    const bool writes_files =
        tables ? options.sheet_format == SheetFormat::kFoundry
               : options.format == Format::kFoundry;
    if (!writes_files) {
      throw UsageError(
          "--output writes files for --format foundry only; the other "
          "formats go to standard output");
    }
    if (options.output_dir.empty()) {
      throw UsageError("--output: the folder is empty");
    }
  }
  if (tables || !IsTableFormat(options.format)) return;
  const std::string format = "--format " + FormatNameOf(options.format);
  if (parser.rolls->count() > 0) {
    throw UsageError(format +
                     " makes a table of a batch: use it with --count, not "
                     "--rolls");
  }
  if (options.show_rolls) {
    throw UsageError("--show-rolls cannot be used with " + format);
  }
  if (options.count == 0) {
    throw UsageError("--count: a table needs 1 name or more");
  }
}

// The command line read into options; throws UsageError.
std::optional<Options> ReadCommandLine(int argc, const char* const* argv,
                                       RaceSource& races, CommandLine& result) {
  Options options;
  Given given;
  Parser parser(options, given, races);
  const Scan scan = ScanCommandLine(parser, argc, argv);
  // --version comes first (CLI11 stops at it), then --help, then the
  // first unknown option: with one, what follows may be its value.
  if (scan.help && !scan.version) {
    result.output = parser.app.help();
    return std::nullopt;
  }
  if (scan.unknown && !scan.version) {
    throw UsageError(UnknownOption(parser.app, *scan.unknown));
  }
  try {
    parser.app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    result.output = parser.app.help();
    return std::nullopt;
  } catch (const CLI::CallForVersion& e) {
    result.output = std::string(e.what()) + "\n";
    return std::nullopt;
  } catch (const CLI::ParseError& e) {
    // CLI11 checks the values before what CheckArguments checks.
    CheckArguments(parser, given);
    if (dynamic_cast<const CLI::ValidationError*>(&e) != nullptr) {
      throw UsageError(e.what());
    }
    // Whatever the checks above did not foresee, quoted as any user text.
    throw UsageError("cannot read the command line: " + Quoted(e.what()));
  } catch (const RaceNotFound& e) {
    // Every other value has been read, and the checks below go first.
    CheckArguments(parser, given);
    SetMode(parser, given, options);
    CheckTableOptions(parser, options);
    result.races_first = true;
    if (*e.what() == '\0') {
      result.exit_code = kExitUsage;
      return std::nullopt;
    }
    throw UsageError(e.what());
  }
  CheckArguments(parser, given);
  SetMode(parser, given, options);
  CheckTableOptions(parser, options);
  if (options.race != nullptr) {
    result.races_first = true;
    CheckUniqueCount(options);
  }
  return options;
}

}  // namespace

std::string WithTryHelp(std::string_view message) {
  return std::string(message) + ". " + std::string(kTryHelp);
}

std::uint64_t ParseCount(std::string_view text) {
  return Named("--count", [&] { return CountOf(text); });
}

std::uint64_t ParseSeed(std::string_view text) {
  return Named("--seed", [&] { return SeedOf(text); });
}

Format ParseFormat(std::string_view text) {
  return Named("--format", [&] {
    for (const FormatName& format : kFormats) {
      if (format.batch && EqualsIgnoringCase(text, format.name)) {
        return *format.batch;
      }
    }
    throw UsageError(NoSuchFormat(text, false));
  });
}

const ToolRace* FindRace(std::string_view text, const RaceCatalog& catalog) {
  // CLI11's transformers, each over names already in the case they are
  // matched in: the ids (lower-case ASCII) in --list's order, then the
  // titles, which a race file may write in any letters ("Élan" is
  // "ÉLAN"), the built-in races' first.
  const std::vector<const ToolRace*> all = catalog.races();
  std::vector<std::pair<std::string, std::string>> ids;
  std::vector<std::pair<std::string, std::string>> titles;
  for (const ToolRace* race : all) ids.emplace_back(race->id(), race->id());
  for (const bool built_in : {true, false}) {
    for (const ToolRace* race : all) {
      if (race->built_in() == built_in) {
        titles.emplace_back(LowerCased(race->title()), race->id());
      }
    }
  }
  const CLI::CheckedTransformer by_id(
      ids, [](const std::string& name) { return AsciiLowered(name); });
  const CLI::CheckedTransformer by_title(
      titles, [](const std::string& name) { return LowerCased(name); });
  for (const CLI::CheckedTransformer* names : {&by_id, &by_title}) {
    std::string id(text);
    if ((*names)(id).empty()) return catalog.WithId(id);
  }
  return nullptr;
}

void ResolveRace(Options& options, const RaceCatalog& catalog) {
  using Mode = Options::Mode;
  options.race = nullptr;
  if (options.mode == Mode::kList ||
      (options.mode == Mode::kTables && options.all_races)) {
    return;
  }
  options.race = FindRace(options.race_name, catalog);
  if (options.race == nullptr) {
    const std::string_view option = options.mode == Mode::kTables   ? "--tables"
                                    : options.mode == Mode::kExport ? "--export"
                                                                    : "";
    throw UsageError(UnknownRace(options.race_name, option, catalog));
  }
  CheckUniqueCount(options);
}

CommandLine ParseCommandLine(int argc, const char* const* argv,
                             RaceSource& races) {
  CommandLine result;
  try {
    result.options = ReadCommandLine(argc, argv, races, result);
  } catch (const UsageError& e) {
    result.error = WithTryHelp(e.what());
    result.exit_code = kExitUsage;
  }
  return result;
}

}  // namespace quillmarch::cli
