/*
 * Finds the listed word closest to a given one by filling an edit-distance table against each
 * candidate, and gives its index, or nothing when none is close enough.
 */
#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "quillmarch/race_files.h"

namespace quillmarch {
namespace {

// Edits that turn a into b, a swap of two neighbours counting as one
// ("tabel" is one from "table").
std::size_t EditDistance(std::string_view a, std::string_view b) {
  // d[i][j] is the distance between the first i bytes of a and the first j of b.
  std::vector<std::vector<std::size_t>> d(
      a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    for (std::size_t j = 1; j <= b.size(); ++j) {
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1,
                          d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
      // The guards keep the unsigned j - 2 and i - 2 from wrapping.
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
      }
    }
  }
  return d[a.size()][b.size()];
}

}  // namespace

std::optional<std::size_t> NearMiss(std::string_view word,
                                    std::span<const std::string_view> words) {
  std::optional<std::size_t> best;
  // One past the largest distance allowed, as the test below is strict: 5 bytes allow 2 edits, 12
  // allow 4.
  std::size_t best_distance = std::max<std::size_t>(2, word.size() / 3) + 1;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::size_t distance = EditDistance(word, words[i]);
    // On a tie the earlier entry stays.
    if (distance < best_distance) {
      best = i;
      best_distance = distance;
    }
  }
  return best;
}

}  // namespace quillmarch
