#include "cli/roll_list.h"

#include <charconv>
#include <cstddef>
#include <string>
#include <system_error>

#include "cli/usage_error.h"

namespace quillmarch::cli {
namespace {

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
  const std::size_t n = text.size();
  std::size_t i = 0;
  auto skip_blanks = [&] {
    while (i < n && IsBlankChar(text[i])) ++i;
  };

  skip_blanks();
  while (i < n) {
    const std::size_t position = rolls.size() + 1;
    if (text[i] == ',') throw UsageError(EmptyEntry(position));

    std::size_t start = i;
    while (i < n && text[i] != ',' && !IsBlankChar(text[i])) ++i;
    std::string_view token = text.substr(start, i - start);

    int die = 0;
    if (IsDieLabel(token)) {
      const std::string_view label = token;
      if (std::from_chars(label.data() + 1, label.data() + label.size(), die)
              .ec != std::errc()) {
        throw UsageError(Quoted(label) + " at position " +
                         std::to_string(position) + " is too large for a die");
      }
      // 0 stands for a roll without a die, so "d0" must not pass for one.
      if (die == 0) {
        throw UsageError(Quoted(label) + " at position " +
                         std::to_string(position) +
                         " is no die (a die has 1 side or more)");
      }
      skip_blanks();
      if (i == n || text[i] == ',') {
        throw UsageError(Quoted(label) + " at position " +
                         std::to_string(position) + " has no roll after it");
      }
      start = i;
      while (i < n && text[i] != ',' && !IsBlankChar(text[i])) ++i;
      token = text.substr(start, i - start);
    }

    int roll = 0;
    const auto [end, error] =
        std::from_chars(token.data(), token.data() + token.size(), roll);
    if (error == std::errc::result_out_of_range) {
      throw UsageError("roll " + Quoted(token) + " at position " +
                       std::to_string(position) + " is too large for any die");
    }
    if (error != std::errc() || end != token.data() + token.size()) {
      throw UsageError(Quoted(token) + " at position " +
                       std::to_string(position) + " is not a whole number");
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
