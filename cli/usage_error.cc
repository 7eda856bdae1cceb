#include "cli/usage_error.h"

#include <cstddef>

namespace quillmarch::cli {
namespace {

constexpr std::size_t kMaxQuoted = 40;

bool IsContinuationByte(char c) {
  return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

}  // namespace

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  if (text.size() <= kMaxQuoted) {
    quoted += text;
  } else {
    std::size_t cut = kMaxQuoted;
    while (cut > 0 && IsContinuationByte(text[cut])) --cut;
    quoted += text.substr(0, cut);
    quoted += "...";
  }
  quoted += '\'';
  return quoted;
}

std::string Printable(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20u || c == 0x7Fu) {
      out += '?';
    } else if (c == 0xC2u && i + 1 < text.size() &&
               static_cast<unsigned char>(text[i + 1]) >= 0x80u &&
               static_cast<unsigned char>(text[i + 1]) <= 0x9Fu) {
      // U+0080 to U+009F, the C1 controls, which some terminals obey.
      out += '?';
      ++i;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace quillmarch::cli
