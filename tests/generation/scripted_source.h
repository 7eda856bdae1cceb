// A random source that replays a test's die rolls and fails the test when
// the generator rolls another die than the script expects, or asks for more
// rolls than it holds. Scripts read "d20:20 d100:3,16,72": each "dN:" names
// the die of the rolls that follow it.
#ifndef QUILLMARCH_TESTS_GENERATION_SCRIPTED_SOURCE_H_
#define QUILLMARCH_TESTS_GENERATION_SCRIPTED_SOURCE_H_

#include <gtest/gtest.h>

#include <cstddef>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/generation.h"

namespace quillmarch::testing {

struct ScriptedRoll {
  int die;
  int value;
};

inline std::vector<ScriptedRoll> ParseScript(std::string_view script) {
  std::vector<ScriptedRoll> rolls;
  int die = 0;
  std::string token;
  std::istringstream in{std::string(script)};
  while (std::getline(in, token, ' ')) {
    std::size_t at = 0;
    if (token.empty()) continue;
    if (token[0] == 'd') {
      const std::size_t colon = token.find(':');
      die = std::stoi(token.substr(1, colon - 1));
      at = colon + 1;
    }
    std::istringstream values(token.substr(at));
    std::string value;
    while (std::getline(values, value, ',')) {
      if (!value.empty()) rolls.push_back({die, std::stoi(value)});
    }
  }
  return rolls;
}

class ScriptedSource : public RollSource {
 public:
  explicit ScriptedSource(std::string_view script)
      : script_(script), rolls_(ParseScript(script)) {}

  int RollDie(int n) override {
    if (next_ >= rolls_.size()) {
      ADD_FAILURE() << "rolled d" << n << " after the script \"" << script_
                    << "\" ran out";
      throw std::runtime_error("script ran out");
    }
    const ScriptedRoll roll = rolls_[next_++];
    if (roll.die != n) {
      ADD_FAILURE() << "roll " << next_ << " of \"" << script_ << "\": rolled d"
                    << n << ", the script expects d" << roll.die;
      throw std::runtime_error("wrong die");
    }
    return roll.value;
  }

  std::size_t unused() const { return rolls_.size() - next_; }

 private:
  std::string script_;
  std::vector<ScriptedRoll> rolls_;
  std::size_t next_ = 0;
};

// One worked example: the rolls in draw order and what they must give.
struct RollCase {
  std::string rolls;
  std::string name;
  std::string translation;
};

inline void PrintTo(const RollCase& c, std::ostream* os) { *os << c.rolls; }

// Runs a generator over the case's rolls and checks the result and that it
// used every roll.
inline void ExpectCase(GeneratedName (*generate)(RollSource&),
                       const RollCase& c) {
  ScriptedSource source(c.rolls);
  const GeneratedName result = generate(source);
  EXPECT_EQ(result.name, c.name) << c.rolls;
  EXPECT_EQ(result.translation, c.translation) << c.rolls;
  EXPECT_EQ(source.unused(), 0u) << "rolls left unused in " << c.rolls;
}

// A roll of a table and the row it must give: its text, and its meaning
// where the case names one. Races instantiate TableRollTest with their
// border rolls.
struct TableRoll {
  const RangeTable* table;
  int roll;
  std::string_view text;
  std::string_view meaning = {};
};

inline void PrintTo(const TableRoll& c, std::ostream* os) {
  *os << "roll " << c.roll << " -> " << c.text;
}

class TableRollTest : public ::testing::TestWithParam<TableRoll> {};

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_GENERATION_SCRIPTED_SOURCE_H_
