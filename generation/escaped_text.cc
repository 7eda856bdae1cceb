/*
 * Turns text that may hold any bytes into a readable, length-limited form. Escaped walks the input
 * from left to right, copies printable characters and writes backslashes, control characters and
 * malformed bytes as escapes. For bytes above ASCII it first asks Utf8Length whether a valid
 * sequence starts there, then ControlCharacterAt whether that sequence must be escaped. Quoted
 * wraps the result in single quotes under a fixed limit.
 */
#include "quillmarch/escaped_text.h"

#include <cstddef>
#include <cstdint>

namespace quillmarch {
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
  // Leads 0xC0 and 0xC1 could begin only overlong forms, so they are refused here and the check
  // after the loop needs no case for length 2. ASCII bytes also give 0, so a caller must deal with
  // them first.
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
               int digits, bool upper_case) {
  const char* const hex = upper_case ? "0123456789ABCDEF" : "0123456789abcdef";
  out += prefix;
  for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4) {
    out += hex[(value >> shift) & 0xFu];
  }
}

}  // namespace

std::size_t ControlCharacterAt(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t k) -> unsigned {
    // Bytes past the end read as 0, which matches no continuation range, so a sequence cut short
    // is not taken for a control character.
    return at + k < text.size() ? static_cast<unsigned char>(text[at + k]) : 0u;
  };
  if (at >= text.size()) return 0;
  if (byte(0) < 0x20u || byte(0) == 0x7Fu) return 1;
  if (byte(0) == 0xC2u && byte(1) >= 0x80u && byte(1) <= 0x9Fu) return 2;
  if (byte(0) == 0xE2u) {
    // U+2028 to U+202E, U+2066 to U+2069.
    if (byte(1) == 0x80u && byte(2) >= 0xA8u && byte(2) <= 0xAEu) return 3;
    if (byte(1) == 0x81u && byte(2) >= 0xA6u && byte(2) <= 0xA9u) return 3;
  }
  if (byte(0) == 0xEFu && byte(1) == 0xBBu && byte(2) == 0xBFu) return 3;
  return 0;
}

std::string Escaped(std::string_view text, std::size_t max_characters,
                    EscapeStyle style) {
  const bool upper = style.upper_case_hex;
  std::string out;
  std::size_t shown = 0;  // characters of `out`
  std::size_t i = 0;
  while (i < text.size()) {
    std::string piece;
    const auto c = static_cast<unsigned char>(text[i]);
    std::size_t consumed = 1;
    bool escape = true;
    if (c == '\\') {
      piece = "\\\\";
    } else if (c == '\t') {
      piece = "\\t";
    } else if (c == '\n') {
      piece = "\\n";
    } else if (c == '\r') {
      piece = "\\r";
    } else if (c < 0x20u || c == 0x7Fu) {
      AppendHex(piece, "\\x", c, 2, upper);
    } else if (c < 0x80u) {
      piece = static_cast<char>(c);
      escape = false;
    } else if (const std::size_t length = Utf8Length(text, i); length == 0) {
      // Only one byte is consumed here, so decoding resumes at the very next byte and a valid
      // character after a stray one survives.
      AppendHex(piece, "\\x", c, 2, upper);
    } else if (ControlCharacterAt(text, i) == length) {
      // The C1 controls, which some terminals obey, and the characters
      // that break a line or turn text around (U+2028, U+202E, ...).
      unsigned code = c & (length == 2 ? 0x1Fu : 0x0Fu);
      // For U+202E the bytes E2 80 AE take code from 0x2 to 0x80 to 0x202E.
      for (std::size_t k = 1; k < length; ++k) {
        code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
      }
      AppendHex(piece, "\\u", code, 4, upper);
      consumed = length;
    } else {
      piece = text.substr(i, length);
      consumed = length;
      escape = false;
    }
    const std::size_t width =
        !escape || style.escape_counts_as_one ? 1 : piece.size();
    // Testing before appending keeps an escape from being cut in half. The dots come on top of the
    // limit, so a limit of 40 can give 43 characters.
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

std::string Quoted(std::string_view text, EscapeStyle style) {
  return "'" + Escaped(text, kMaxQuoted, style) + "'";
}

}  // namespace quillmarch
