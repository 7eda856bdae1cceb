#include "raw_text.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quillmarch::race_file {
namespace {

std::string Hex(unsigned char byte) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  return {kDigits[byte >> 4], kDigits[byte & 15]};
}

bool IsContinuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Walks a UTF-8 text a character at a time, keeping its line and column.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}

  bool done() const { return at_ >= text_.size(); }
  // The byte `ahead` bytes on, or '\0' past the end.
  char peek(std::size_t ahead = 0) const {
    return at_ + ahead < text_.size() ? text_[at_ + ahead] : '\0';
  }
  bool starts_with(std::string_view s) const {
    return text_.substr(at_).starts_with(s);
  }
  void next() {
    if (text_[at_] == '\n') {
      ++line_;
      column_ = 1;
    } else {
      ++column_;
    }
    ++at_;
    while (at_ < text_.size() && IsContinuation(text_[at_])) ++at_;
  }
  void SkipBlanks() {
    while (peek() == ' ' || peek() == '\t' || peek() == '\r') next();
  }
  void SkipToLineEnd() {
    while (!done() && peek() != '\n') next();
  }
  TextFault FaultHere(std::string message) const {
    return {line_, column_, std::move(message)};
  }

 private:
  std::string_view text_;
  std::size_t at_ = 0;
  int line_ = 1;
  int column_ = 1;
};

// Past a text in quotes of any of TOML's four kinds. A one-line text ends
// at its line's end even without its closing quote, so that a slip there
// does not swallow the rest of the file.
void SkipString(Cursor& at) {
  const char quote = at.peek();
  const bool basic = quote == '"';
  const std::string triple(3, quote);
  if (at.starts_with(triple)) {
    for (int i = 0; i < 3; ++i) at.next();
    while (!at.done()) {
      if (at.starts_with(triple)) {
        for (int i = 0; i < 3; ++i) at.next();
        // Up to two quotes before the closing three belong to the text.
        for (int i = 0; i < 2 && at.peek() == quote; ++i) at.next();
        return;
      }
      if (basic && at.peek() == '\\') at.next();
      if (!at.done()) at.next();
    }
    return;
  }
  at.next();
  while (!at.done() && at.peek() != '\n') {
    const char c = at.peek();
    at.next();
    if (c == quote) return;
    if (basic && c == '\\' && !at.done() && at.peek() != '\n') at.next();
  }
}

std::string TooDeep() {
  return "keys, table headers, lists in [ ] and tables in { } nest at most " +
         std::to_string(kMaxNesting) +
         " levels deep in a race file, and this is deeper";
}

// Reads a key, dotted or not, that starts `base` levels deep, up to what
// ends it (=, ], }, a comma, a comment or the line's end); gives its number
// of parts, or the fault of a part too deep.
struct KeyRead {
  int parts = 1;
  std::optional<TextFault> fault;
};

KeyRead ReadKey(Cursor& at, int base) {
  KeyRead key;
  at.SkipBlanks();
  if (base + 1 > kMaxNesting) {
    key.fault = at.FaultHere(TooDeep());
    return key;
  }
  for (;;) {
    at.SkipBlanks();
    const char c = at.peek();
    if (at.done() || c == '=' || c == ']' || c == '}' || c == ',' || c == '#' ||
        c == '\n') {
      return key;
    }
    if (c == '"' || c == '\'') {
      SkipString(at);
      continue;
    }
    if (c == '.' && base + ++key.parts > kMaxNesting) {
      key.fault = at.FaultHere(TooDeep());
      return key;
    }
    at.next();
  }
}

// Reads the value after a key's = that stands `depth` levels deep, lists
// and inline tables and their keys included, up to its end.
std::optional<TextFault> ReadValue(Cursor& at, int depth) {
  struct Open {
    char kind;  // [ or {
    int depth;  // of what it holds
  };
  std::vector<Open> open;
  // How deep a list or table opened next stands, less one.
  int base = depth;
  // After { or a comma in { }: a key, unless the table ends.
  const auto read_key = [&]() -> std::optional<TextFault> {
    at.SkipBlanks();
    if (at.peek() == '}') return std::nullopt;
    const KeyRead key = ReadKey(at, open.back().depth);
    if (key.fault) return key.fault;
    if (at.peek() == '=') {
      at.next();
      base = open.back().depth + key.parts;
    }
    return std::nullopt;
  };
  for (;;) {
    at.SkipBlanks();
    if (!open.empty()) {
      // A list runs over lines, with comments between its values.
      while (at.peek() == '\n' || at.peek() == '#' || at.peek() == ' ' ||
             at.peek() == '\t' || at.peek() == '\r') {
        if (at.peek() == '#') {
          at.SkipToLineEnd();
        } else {
          at.next();
        }
      }
    }
    if (at.done()) return std::nullopt;
    const char c = at.peek();
    if (open.empty() && (c == '\n' || c == '#')) return std::nullopt;
    if (c == '"' || c == '\'') {
      SkipString(at);
    } else if (c == '[' || c == '{') {
      if (base + 1 > kMaxNesting) return at.FaultHere(TooDeep());
      open.push_back({c, base + 1});
      base = open.back().depth;
      at.next();
      if (c == '{') {
        if (auto fault = read_key()) return fault;
      }
    } else if (c == ']' || c == '}') {
      at.next();
      if (open.empty()) return std::nullopt;
      open.pop_back();
      if (open.empty()) return std::nullopt;
      base = open.back().depth;
    } else if (c == ',') {
      at.next();
      if (open.empty()) return std::nullopt;
      base = open.back().depth;
      if (open.back().kind == '{') {
        if (auto fault = read_key()) return fault;
      }
    } else {
      at.next();  // a number, true or false, a date
    }
  }
}

// The byte where `column` (in characters, from 1) of the line starts.
std::size_t ByteOfColumn(std::string_view line, int column) {
  std::size_t at = 0;
  for (int c = 1; c < column && at < line.size(); ++c) {
    ++at;
    while (at < line.size() && IsContinuation(line[at])) ++at;
  }
  return at;
}

int ColumnOfByte(std::string_view line, std::size_t byte) {
  int column = 1;
  for (std::size_t i = 0; i < byte && i < line.size(); ++i) {
    if (!IsContinuation(line[i])) ++column;
  }
  return column;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// "1-6" of "1 - 6", or nothing when `text` is no two rolls and a dash.
std::optional<std::string> RollRangeIn(std::string_view text) {
  std::string low;
  std::string high;
  std::string* part = &low;
  for (const char c : text) {
    if (IsDigit(c)) {
      // Blanks inside a number are no range.
      if (!part->empty() && part->back() == ' ') return std::nullopt;
      *part += c;
    } else if (c == '-' && part == &low && !low.empty()) {
      part = &high;
    } else if (c == ' ' || c == '\t') {
      if (!part->empty()) *part += ' ';
    } else {
      return std::nullopt;
    }
  }
  const auto trimmed = [](std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
  };
  low = trimmed(low);
  high = trimmed(high);
  if (low.empty() || high.empty() || low.size() > 9 || high.size() > 9) {
    return std::nullopt;
  }
  return low + "-" + high;
}

}  // namespace

std::optional<TextFault> FirstNonUtf8(std::string_view text) {
  int line = 1;
  int column = 1;
  std::size_t i = 0;
  const auto bad = [&](unsigned char byte) {
    return TextFault{line, column,
                     "the file is not UTF-8 text: the byte 0x" + Hex(byte) +
                         " here is not UTF-8; save the file as UTF-8"};
  };
  while (i < text.size()) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    std::uint32_t code = 0;
    std::uint32_t least = 0;
    if (byte < 0x80) {
      length = 1;
      code = byte;
    } else if ((byte & 0xE0) == 0xC0) {
      length = 2;
      code = byte & 0x1Fu;
      least = 0x80;
    } else if ((byte & 0xF0) == 0xE0) {
      length = 3;
      code = byte & 0x0Fu;
      least = 0x800;
    } else if ((byte & 0xF8) == 0xF0) {
      length = 4;
      code = byte & 0x07u;
      least = 0x10000;
    } else {
      return bad(byte);
    }
    if (i + length > text.size()) return bad(byte);
    for (std::size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) return bad(byte);
      code = (code << 6) | (next & 0x3Fu);
    }
    // Overlong forms, UTF-16 surrogates and code points past U+10FFFF are
    // not UTF-8 either.
    if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
      return bad(byte);
    }
    if (byte == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
    i += length;
  }
  return std::nullopt;
}

std::optional<TextFault> FirstTooDeep(std::string_view text) {
  Cursor at(text);
  int header = 0;  // the parts of the table header above
  while (!at.done()) {
    at.SkipBlanks();
    const char c = at.peek();
    if (c == '\n') {
      at.next();
      continue;
    }
    if (c == '#' || at.done()) {
      at.SkipToLineEnd();
      continue;
    }
    if (c == '[') {
      at.next();
      if (at.peek() == '[') at.next();
      const KeyRead key = ReadKey(at, 0);
      if (key.fault) return key.fault;
      header = key.parts;
      at.SkipToLineEnd();
      continue;
    }
    const KeyRead key = ReadKey(at, header);
    if (key.fault) return key.fault;
    if (at.peek() == '=') {
      at.next();
      if (auto fault = ReadValue(at, header + key.parts)) return fault;
    }
    at.SkipToLineEnd();
  }
  return std::nullopt;
}

std::optional<TextFault> ExplainTomlSlip(std::string_view text, int line,
                                         int column) {
  if (line < 1 || column < 1) return std::nullopt;
  std::size_t start = 0;
  for (int l = 1; l < line; ++l) {
    start = text.find('\n', start);
    if (start == std::string_view::npos) return std::nullopt;
    ++start;
  }
  std::string_view row = text.substr(start);
  row = row.substr(0, row.find('\n'));
  if (!row.empty() && row.back() == '\r') row.remove_suffix(1);
  const std::size_t at = ByteOfColumn(row, column);

  // A control character that toml++ stops at, after a quote.
  if (at < row.size()) {
    const auto byte = static_cast<unsigned char>(row[at]);
    if ((byte < 0x20 || byte == 0x7F) && byte != '\t' &&
        row.substr(0, at).find_first_of("\"'") != std::string_view::npos) {
      return TextFault{line, column,
                       "a text in quotes holds the control character \\x" +
                           Hex(byte) +
                           " here; texts may not hold tabs, line breaks or "
                           "other control characters"};
    }
  }

  // Rolls like 1-6 without quotes, which toml++ takes for the start of a
  // date or for two values: the digits, dashes and blanks around the
  // error, between what may stand before and after a value.
  const auto in_range = [](char c) {
    return IsDigit(c) || c == '-' || c == ' ' || c == '\t';
  };
  std::size_t from = std::min(at, row.size());
  if ((from == row.size() || !in_range(row[from])) && from > 0 &&
      in_range(row[from - 1])) {
    --from;
  }
  if (from >= row.size() || !in_range(row[from])) return std::nullopt;
  std::size_t to = from;
  while (from > 0 && in_range(row[from - 1])) --from;
  while (to < row.size() && in_range(row[to])) ++to;
  const bool opens = from > 0 && (row[from - 1] == '[' ||
                                  row[from - 1] == ',' || row[from - 1] == '=');
  const bool closes =
      to == row.size() || row[to] == ',' || row[to] == ']' || row[to] == '#';
  if (!opens || !closes) return std::nullopt;
  // After =, only the key rolls takes a range: die = 1-6 is some other slip.
  if (row[from - 1] == '=') {
    std::string_view key = row.substr(0, from - 1);
    while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) {
      key.remove_suffix(1);
    }
    if (!key.ends_with("rolls")) return std::nullopt;
  }
  const std::optional<std::string> range =
      RollRangeIn(row.substr(from, to - from));
  if (!range) return std::nullopt;
  std::size_t first = from;
  while (row[first] == ' ' || row[first] == '\t') ++first;
  return TextFault{line, ColumnOfByte(row, first),
                   "write a range of rolls in quotes: \"" + *range + "\""};
}

}  // namespace quillmarch::race_file
