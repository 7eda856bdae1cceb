// Lines of standard input for --rolls -, each of a bounded length, read in
// constant memory: a line longer than the limit is reported, never held.
#ifndef QUILLMARCH_CLI_LINE_READER_H_
#define QUILLMARCH_CLI_LINE_READER_H_

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace quillmarch::cli {

class LineReader {
 public:
  // The longest line taken, its newline not counted. A roll list of a
  // hundred labelled rolls ("d100 55, ") takes under a thousand bytes.
  static constexpr std::size_t kMaxLine = 4096;

  enum class Result {
    kLine,     // line() holds the next line, without its newline
    kEnd,      // no more lines
    kTooLong,  // line number() is longer than kMaxLine; reading stops
    kError,    // reading failed; errno tells why
  };

  explicit LineReader(std::FILE* in) : in_(in) {}

  Result Next();
  std::string_view line() const { return {buffer_.data(), size_}; }
  // The 1-based number of the line that Next last gave or stopped at.
  std::uint64_t number() const { return number_; }

 private:
  std::FILE* in_;
  std::array<char, kMaxLine> buffer_;
  std::size_t size_ = 0;
  std::uint64_t number_ = 0;
};

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_LINE_READER_H_
