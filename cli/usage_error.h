// The error of a command line or an input that the tool cannot use: the
// message says what is wrong and where, and the run ends with exit status 2.
#ifndef QUILLMARCH_CLI_USAGE_ERROR_H_
#define QUILLMARCH_CLI_USAGE_ERROR_H_

#include <stdexcept>
#include <string>
#include <string_view>

namespace quillmarch::cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitFailure = 1;  // output or input could not be done
inline constexpr int kExitUsage = 2;    // bad command line or bad input
// The reader of the output went away (a closed pipe): 128 + SIGPIPE, what a
// shell reports for a program that the signal ended.
inline constexpr int kExitBrokenPipe = 141;

class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `text` in single quotes for a message, cut to a readable length.
std::string Quoted(std::string_view text);

// `text` with every control character (C0, DEL and C1) made '?', so that a
// message that echoes the user's input cannot steer the terminal.
std::string Printable(std::string_view text);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_USAGE_ERROR_H_
