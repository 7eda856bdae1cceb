// The desktop program's command line: its own three options and Qt's, which
// Qt reads itself once the application object is made. Read before any
// display is opened, so that --help, --version and a mistyped option work
// without one.
#ifndef QUILLMARCH_APP_COMMAND_LINE_H_
#define QUILLMARCH_APP_COMMAND_LINE_H_

#include <string>
#include <string_view>

#include "quillmarch/escaped_text.h"

namespace quillmarch {

inline constexpr int kExitOk = 0;
// No display or platform to run on, or --help or --version that could not
// be written.
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;  // a command line the program cannot use

struct CommandLine {
  enum class Action { kRun, kHelp, kVersion, kUsageError };
  Action action = Action::kRun;
  // --no-splash: the main window opens at once, for users without a mouse.
  bool no_splash = false;
  // For kUsageError, the one line to say, without its line break.
  std::string error;
};

CommandLine ParseCommandLine(int argc, const char* const argv[]);

// What --help prints, line breaks included.
std::string UsageText();

// What --version prints: "quillmarch 1.1.0" and a line break.
std::string VersionText();

// How the program's messages quote what the user gave (Quoted): hex digits
// in capitals ("\x1B", "\u202E") and an escape counted as one character
// towards the cut after 40.
inline constexpr EscapeStyle kQuoteStyle{.upper_case_hex = true,
                                         .escape_counts_as_one = true};

}  // namespace quillmarch

#endif  // QUILLMARCH_APP_COMMAND_LINE_H_
