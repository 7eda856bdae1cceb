/*
 * Turns the arguments into a CommandLine in one pass from left to right, and supplies the help and
 * version texts. The pass stops at the first help option or error, while --version only records
 * its action and reads on, so a later --help or mistake replaces it. Qt's options are checked
 * against a table and stepped over with their values; nothing about them is kept in the result.
 */
#include "command_line.h"

#include <cstddef>
#include <iterator>

#include "app_info.h"

namespace quillmarch {
namespace {

// Qt's own options, which the program leaves to Qt: their name without the
// leading dash (Qt takes one dash or two) and whether a value follows, as
// the next argument or after "=".
struct QtOption {
  std::string_view name;
  bool takes_value;
};

// Names are compared whole and with case; an option not listed here is refused as unknown.
constexpr QtOption kQtOptions[] = {
    {"platform", true},      {"platformpluginpath", true},
    {"platformtheme", true}, {"plugin", true},
    {"qmljsdebugger", true}, {"qwindowgeometry", true},
    {"qwindowicon", true},   {"qwindowtitle", true},
    {"reverse", false},      {"session", true},
    {"display", true},       {"geometry", true},
    {"style", true},         {"stylesheet", true},
    {"widgetcount", false},
};

// Begins with the full stop, so messages given to the error lambda end without one.
constexpr char kTryHelp[] = ". Try 'quillmarch --help'.";

bool IsHelp(std::string_view argument) {
  return argument == "--help" || argument == "-h";
}

}  // namespace

CommandLine ParseCommandLine(int argc, const char* const argv[]) {
  CommandLine line;
  // Overwrites an action set earlier: "--version --bogus" ends as a usage error.
  auto error = [&line](std::string message) {
    line.action = CommandLine::Action::kUsageError;
    line.error = "quillmarch: " + std::move(message) + kTryHelp;
    return line;
  };
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    if (IsHelp(argument)) {
      line.action = CommandLine::Action::kHelp;
      return line;  // whatever else stands there
    }
    if (argument == "--version") {
      line.action = CommandLine::Action::kVersion;
      continue;
    }
    if (argument == "--no-splash") {
      line.no_splash = true;
      continue;
    }
    // An empty argument and a lone "-" end here too, which keeps the reads of argument[0] and
    // argument[1] within bounds.
    if (argument.size() < 2 || argument[0] != '-') {
      return error("unexpected argument " + Quoted(argument, kQuoteStyle) +
                   "; the program opens no file");
    }
    // "--style=x" becomes "style=x" and then "style". A bare "--" leaves an empty name, which
    // matches no entry and is reported as unknown.
    std::string_view name = argument.substr(argument[1] == '-' ? 2 : 1);
    const std::size_t equals = name.find('=');
    const bool has_value = equals != std::string_view::npos;
    if (has_value) name = name.substr(0, equals);
    const QtOption* qt = nullptr;
    for (const QtOption& option : kQtOptions) {
      if (option.name == name) qt = &option;
    }
    if (qt == nullptr || (has_value && !qt->takes_value)) {
      return error("unknown option " + Quoted(argument, kQuoteStyle));
    }
    if (qt->takes_value && !has_value) {
      if (i + 1 == argc) {
        return error("option " + Quoted(argument, kQuoteStyle) +
                     " needs a value");
      }
      // Steps over the value so that it is not read as an option: in "-qwindowtitle --help" the
      // title is "--help" and no help is printed.
      ++i;
    }
  }
  return line;
}

// The exit statuses are written out as digits and must be kept in step with the kExit constants.
std::string UsageText() {
  return "Usage: quillmarch [--no-splash] [QT_OPTION...]\n"
         "       quillmarch --help | --version\n"
         "\n"
         "Makes up fantasy character names for tabletop role-playing games,\n"
         "each with a translation that glosses every piece of it. Opens with\n"
         "a splash window: a click on its frame opens the main window, any\n"
         "key ends the program.\n"
         "\n"
         "Options:\n"
         "  --no-splash  Open the main window at once, without the splash:\n"
         "               the way in from the keyboard alone\n"
         "  -h, --help   Print this help and exit\n"
         "  --version    Print the version and exit\n"
         "\n"
         "Qt's own options are honoured, such as -platform NAME, -display\n"
         "DISPLAY and -style STYLE.\n"
         "\n"
         "Exit status: 0 when the program ends normally, 1 when no display\n"
         "or platform can be had, 2 for a command line it cannot use.\n";
}

std::string VersionText() {
  return "quillmarch " + VersionNumbers().toStdString() + "\n";
}

}  // namespace quillmarch
