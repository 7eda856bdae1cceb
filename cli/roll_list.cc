#include "cli/roll_list.h"

#include <charconv>
#include <cstddef>
#include <optional>
#include <string>
#include <system_error>

#include "cli/usage_error.h"

namespace quillmarch::cli {
namespace {

constexpr std::string_view kBlanks = " \t\r\n\v\f";

bool IsBlankChar(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' ||
         c == '\f';
}

std::string EmptyEntry(std::size_t position) {
  return "empty entry at position " + std::to_string(position) +
         " (check the commas)";
}

// "d20" or "D20": the die that the roll after it was rolled on.
bool IsDieLabel(std::string_view token) {
  if (token.size() < 2 || (token[0] != 'd' && token[0] != 'D')) return false;
  for (const char c : token.substr(1)) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The die of a label's digits ("20" of "d20"); `what` names the label.
int DieOf(std::string_view digits, const std::string& what) {
  int die = 0;
  const auto [end, error] =
      std::from_chars(digits.data(), digits.data() + digits.size(), die);
  if (error == std::errc::result_out_of_range) {
    throw UsageError(what + " is too large for a die");
  }
  // 0 stands for a roll without a die, so "d0" must not pass for one.
  if (error != std::errc() || end != digits.data() + digits.size() || die < 1) {
    throw UsageError(what + " is no die (a die has 1 side or more)");
  }
  return die;
}

// A roll of json's key rolls, {"die": 20, "roll": 15}: the texts of its
// die and of its roll.
struct JsonRoll {
  std::string_view die;
  std::string_view roll;
};

std::string_view Trimmed(std::string_view text) {
  const std::size_t begin = text.find_first_not_of(kBlanks);
  if (begin == std::string_view::npos) return {};
  return text.substr(begin, text.find_last_not_of(kBlanks) + 1 - begin);
}

// `object` as {"die": D, "roll": R}, the keys in either order and blanks
// anywhere between the parts; nothing when it is anything else.
std::optional<JsonRoll> ReadJsonRoll(std::string_view object) {
  if (object.size() < 2 || object.front() != '{' || object.back() != '}') {
    return std::nullopt;
  }
  std::string_view rest = object.substr(1, object.size() - 2);
  std::optional<std::string_view> die;
  std::optional<std::string_view> roll;
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view pair = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view()
                                           : rest.substr(comma + 1);
    const std::size_t colon = pair.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view key = Trimmed(pair.substr(0, colon));
    std::optional<std::string_view>* slot = key == "\"die\""    ? &die
                                            : key == "\"roll\"" ? &roll
                                                                : nullptr;
    if (slot == nullptr || *slot) return std::nullopt;
    *slot = Trimmed(pair.substr(colon + 1));
  }
  if (!die || !roll) return std::nullopt;
  return JsonRoll{*die, *roll};
}

}  // namespace

bool IsBlank(std::string_view text) {
  for (char c : text) {
    if (!IsBlankChar(c)) return false;
  }
  return true;
}

void ParseRollList(std::string_view text, std::vector<int>& rolls,
                   std::vector<int>& dice) {
  rolls.clear();
  dice.clear();
  // The brackets of a pasted "[d20 15, d100 28]" go around the whole list,
  // as text and name lines and json's key rolls print it.
  const std::size_t first = text.find_first_not_of(kBlanks);
  const std::size_t last = text.find_last_not_of(kBlanks);
  const bool opens = first != std::string_view::npos && text[first] == '[';
  const bool closes = last != std::string_view::npos && text[last] == ']';
  if (opens && !closes) {
    throw UsageError("the list opens with '[' but does not end in ']'");
  }
  if (closes && !opens) {
    throw UsageError("the list ends in ']' but does not open with '['");
  }
  if (opens) text = text.substr(first + 1, last - first - 1);

  const std::size_t n = text.size();
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < n && IsBlankChar(text[i])) ++i;
  };
  // The text from `i` to the next comma or blank.
  auto next_token = [&] {
    const std::size_t start = i;
    while (i < n && text[i] != ',' && !IsBlankChar(text[i])) ++i;
    return text.substr(start, i - start);
  };

  skip_blanks();
  while (i < n) {
    const std::size_t position = rolls.size() + 1;
    const std::string at = " at position " + std::to_string(position);
    if (text[i] == ',') throw UsageError(EmptyEntry(position));

    int die = 0;
    std::string_view token;
    if (text[i] == '{') {
      // {"die": 20, "roll": 15}, as json's key rolls holds it.
      const std::size_t close = text.find('}', i);
      const std::string_view object = text.substr(
          i, close == std::string_view::npos ? n - i : close + 1 - i);
      i += object.size();
      const std::optional<JsonRoll> read = ReadJsonRoll(object);
      if (!read) {
        throw UsageError(Quoted(object) + at +
                         " is no roll (write {\"die\": 20, \"roll\": 15})");
      }
      die = DieOf(read->die, Quoted(object) + at);
      token = read->roll;
    } else {
      token = next_token();
      if (IsDieLabel(token)) {
        const std::string_view label = token;
        die = DieOf(label.substr(1), Quoted(label) + at);
        skip_blanks();
        if (i == n || text[i] == ',') {
          throw UsageError(Quoted(label) + at + " has no roll after it");
        }
        token = next_token();
      }
    }
    if (token.find_first_of("[]") != std::string_view::npos) {
      throw UsageError(Quoted(token) + at +
                       " holds a bracket: brackets go around the whole list");
    }

    int roll = 0;
    const auto [end, error] =
        std::from_chars(token.data(), token.data() + token.size(), roll);
    if (error == std::errc::result_out_of_range) {
      throw UsageError("roll " + Quoted(token) + at +
                       " is too large for any die");
    }
    if (error != std::errc() || end != token.data() + token.size()) {
      throw UsageError(Quoted(token) + at + " is not a whole number");
    }
    rolls.push_back(roll);
    dice.push_back(die);

    // Between two entries: blanks with at most one comma among them.
    skip_blanks();
    if (i < n && text[i] == ',') {
      ++i;
      skip_blanks();
      if (i == n) throw UsageError(EmptyEntry(position + 1));
    }
  }
}

}  // namespace quillmarch::cli
