// The numbers of the rows of a table, "1", "2", ..., kept as decimal
// digits and each made from the last by adding one, so that a row's
// number is written without a division: the library's numbered lines and
// the names tool's tables both count their rows this way.
//
//   quillmarch::RowCounter rows;
//   rows.Next();  // "1"
//   rows.Next();  // "2"
//   rows.PutLast(to);  // writes "2" at `to`, which has 16 bytes to spare
//
// Only the standard library is needed.
#ifndef QUILLMARCH_ROW_COUNTER_H_
#define QUILLMARCH_ROW_COUNTER_H_

#include <cstddef>
#include <cstring>
#include <string_view>

#include "quillmarch/attributes.h"

namespace quillmarch {

class RowCounter {
 public:
  // The most digits of a number: those of 2^64 - 1.
  static constexpr std::size_t kMostDigits = 20;

  // Adds one; returns the number.
  std::string_view Next() {
    std::size_t i = kMostDigits;
    while (i > first_ && digits_[i - 1] == '9') digits_[--i] = '0';
    if (i == first_) {
      digits_[--first_] = '1';
    } else {
      ++digits_[i - 1];
    }
    return Last();
  }
  // The number, empty before the first Next.
  std::string_view Last() const {
    return {digits_ + first_, kMostDigits - first_};
  }

  // Writes Last() at `to`, which has room for 16 bytes more than it takes:
  // the numbers of any batch but one of ten million billion rows are
  // copied as one vector of 16, whatever their size.
  QUILLMARCH_INLINE void PutLast(char*& to) const {
    const std::size_t size = kMostDigits - first_;
    if (size <= 16) {
      std::memcpy(to, digits_ + first_, 16);
    } else {
      std::memcpy(to, digits_ + first_, size);
    }
    to += size;
  }

 private:
  // The digits end at kMostDigits; the 16 bytes after them let PutLast
  // read 16 from the first.
  char digits_[kMostDigits + 16] = {};
  std::size_t first_ = kMostDigits;
};

}  // namespace quillmarch

#endif  // QUILLMARCH_ROW_COUNTER_H_
