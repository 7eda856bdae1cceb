/*
 * Puts rolls and lists of items into words, as messages show them.
 */
#include "quillmarch/wording.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quillmarch {

std::string RollRange(std::int64_t low, std::int64_t high) {
  return low == high ? std::to_string(low)
                     : std::to_string(low) + "-" + std::to_string(high);
}

// Only the last of several items gets the conjunction, without a comma: "a, b or c". No items give
// an empty text.
std::string ListOf(const std::vector<std::string>& items,
                   std::string_view conjunction) {
  std::string list;
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i > 0) {
      list +=
          i + 1 == items.size() ? " " + std::string(conjunction) + " " : ", ";
    }
    list += items[i];
  }
  return list;
}

}  // namespace quillmarch
