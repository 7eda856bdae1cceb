#include "cli/usage_error.h"

#include <cstddef>
#include <cstdint>

#include "quillmarch/race_files.h"

namespace quillmarch::cli {
namespace {

constexpr std::size_t kMaxQuoted = 40;

// The length of the UTF-8 sequence that starts `text` at `i`, or 0 when the
// bytes there are no valid sequence.
std::size_t Utf8Length(std::string_view text, std::size_t i) {
  const auto byte = [&](std::size_t k) {
    return static_cast<unsigned char>(text[k]);
  };
  const unsigned char lead = byte(i);
  std::size_t length = 0;
  std::uint32_t code = 0;
  if (lead >= 0xC2u && lead <= 0xDFu) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0u && lead <= 0xEFu) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0u && lead <= 0xF4u) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  if (i + length > text.size()) return 0;
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(i + k) & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (byte(i + k) & 0x3Fu);
  }
  // Overlong forms, surrogates and values past U+10FFFF are no characters.
  if ((length == 3 && code < 0x800u) || (length == 4 && code < 0x10000u) ||
      (code >= 0xD800u && code <= 0xDFFFu) || code > 0x10FFFFu) {
    return 0;
  }
  return length;
}

void AppendHex(std::string& out, std::string_view prefix, unsigned value,
               int digits) {
  static constexpr char kDigits[] = "0123456789abcdef";
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out += kDigits[(value >> shift) & 0xFu];
  }
}

}  // namespace

std::string Escaped(std::string_view text, std::size_t max_characters) {
  std::string out;
  std::size_t shown = 0;  // characters of `out`
  std::size_t i = 0;
  while (i < text.size()) {
    std::string piece;
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t consumed = 1;
    if (c == '\\') {
      piece = "\\\\";
    } else if (c == '\t') {
      piece = "\\t";
    } else if (c == '\n') {
      piece = "\\n";
    } else if (c == '\r') {
      piece = "\\r";
    } else if (c < 0x20u || c == 0x7Fu) {
      AppendHex(piece, "\\x", c, 2);
    } else if (c < 0x80u) {
      piece = static_cast<char>(c);
    } else if (const std::size_t length = Utf8Length(text, i); length == 0) {
      AppendHex(piece, "\\x", c, 2);
    } else if (ControlCharacterAt(text, i) == length) {
      // The C1 controls, which some terminals obey, and the characters
      // that break a line or turn text around (U+2028, U+202E, ...).
      unsigned code = c & (length == 2 ? 0x1Fu : 0x0Fu);
      for (std::size_t k = 1; k < length; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
      }
      AppendHex(piece, "\\u", code, 4);
      consumed = length;
    } else {
      piece = text.substr(i, length);
      consumed = length;
    }
    const std::size_t width =
        consumed > 1 && piece.size() == consumed ? 1 : piece.size();
    if (shown + width > max_characters) {
      out += "...";
      return out;
    }
    out += piece;
    shown += width;
    i += consumed;
  }
  return out;
}

std::string Quoted(std::string_view text) {
  return "'" + Escaped(text, kMaxQuoted) + "'";
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i];
    char y = b[i];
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
      i += control - 1;
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

}  // namespace quillmarch::cli
