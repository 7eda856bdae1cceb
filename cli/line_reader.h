// Lines of standard input for --rolls -, each of a bounded length: a line
// longer than the limit is reported, never held. The limit is set by the
// race, so that every roll list the tool prints for it is taken back.
#ifndef QUILLMARCH_CLI_LINE_READER_H_
#define QUILLMARCH_CLI_LINE_READER_H_

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>

#include "quillmarch/race.h"

namespace quillmarch::cli {

// The bytes of the longest roll list that --show-rolls prints for a name of
// `race`, brackets included, but for one name in 10^20: a piece that is
// drawn again while it repeats an earlier one can take any number of
// rolls, and is given as many as make a longer run that unlikely.
std::size_t LongestRollList(const RaceDescription& race);

class LineReader {
 public:
  // The shortest limit of a line: a race whose lists are all shorter still
  // takes lines of this many bytes, notes and blanks included.
  static constexpr std::size_t kMinLimit = 4096;

  enum class Result {
    kLine,     // line() holds the next line, without its newline
    kEnd,      // no more lines
    kTooLong,  // line number() is longer than limit(); reading stops
    kError,    // reading failed; errno tells why
  };

  // Lines of at most `limit` bytes (kMinLimit if less), newline not
  // counted; the buffer grows only as far as the longest line read.
  LineReader(std::FILE* in, std::size_t limit);

  Result Next();
  std::string_view line() const { return buffer_; }
  std::size_t limit() const { return limit_; }
  // The 1-based number of the line that Next last gave or stopped at.
  std::uint64_t number() const { return number_; }

 private:
  std::FILE* in_;
  std::size_t limit_;
  std::string buffer_;
  std::uint64_t number_ = 0;
};

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_LINE_READER_H_
