/*
 * Two independent, stateless text helpers: one compares words byte by byte, the other masks
 * control characters.
 */
#include "cli/usage_error.h"

#include <cstddef>

#include "quillmarch/escaped_text.h"

namespace quillmarch::cli {
bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
    // Folds A-Z only, whatever the locale; bytes of non-ASCII letters must match exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (const std::size_t control = ControlCharacterAt(text, i); control != 0) {
      out += '?';
      // Several bytes become one '?': for length 2 at i = 4, this gives 5 and the loop's ++i gives
      // 6.
      i += control - 1;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace quillmarch::cli
