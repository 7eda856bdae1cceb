// The error of a command line or an input that the tool cannot use: the
// message says what is wrong and where, and the run ends with exit status 2.
#ifndef QUILLMARCH_CLI_USAGE_ERROR_H_
#define QUILLMARCH_CLI_USAGE_ERROR_H_

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "quillmarch/escaped_text.h"  // Quoted, Escaped, ControlCharacterAt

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

// Whether `a` and `b` are the same but for the case of ASCII letters: the
// tool takes option values in any case.
bool EqualsIgnoringCase(std::string_view a, std::string_view b);

// `text` with every control character of ControlCharacterAt made '?', so
// that a message that echoes the user's input cannot steer the terminal or
// turn the line around.
std::string Printable(std::string_view text);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_USAGE_ERROR_H_
