#include "cli/line_reader.h"

namespace quillmarch::cli {

LineReader::Result LineReader::Next() {
  size_ = 0;
  ++number_;
  // Byte by byte from the FILE's buffer: a terminal's line comes as soon as
  // it is typed, and no byte past the limit is kept.
  for (;;) {
    const int c = getc_unlocked(in_);
    if (c == EOF) {
      if (std::ferror(in_)) return Result::kError;
      if (size_ > 0) return Result::kLine;
      --number_;
      return Result::kEnd;
    }
    if (c == '\n') return Result::kLine;
    if (size_ == kMaxLine) return Result::kTooLong;
    buffer_[size_++] = static_cast<char>(c);
  }
}

}  // namespace quillmarch::cli
