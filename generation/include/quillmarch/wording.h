// How messages and dice sheets word rolls and lists, written once for the
// library, the race files and the programs.
//
//   quillmarch::RollRange(12, 15)               // "12-15"
//   quillmarch::ListOf({"1", "2", "3"})         // "1, 2 and 3"
//   quillmarch::ListOf({"\"a\"", "\"b\""}, "or")  // "\"a\" or \"b\""
//
// Only the standard library is needed.
#ifndef QUILLMARCH_WORDING_H_
#define QUILLMARCH_WORDING_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmarch {

// "12", or "12-15" for the rolls 12 to 15, as written: "3-1" when high is
// below low.
std::string RollRange(std::int64_t low, std::int64_t high);

// "a", "a and b", "a, b and c", with `conjunction` before the last item.
std::string ListOf(const std::vector<std::string>& items,
                   std::string_view conjunction = "and");

}  // namespace quillmarch

#endif  // QUILLMARCH_WORDING_H_
