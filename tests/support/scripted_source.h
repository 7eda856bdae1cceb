// A roll source that hands out a test's rolls in order, so that a generator
// makes a known name.
//
//   ScriptedSource source("d10:9 d100:41,9 d20:17");  // dice checked
//   ScriptedSource clicks({3, 2}, ScriptedSource::kThenSeeded);
//
// A script reads "d20:20 d100:3,16,72": each "dN:" names the die of the
// rolls after it, and rolls before any "dN:" (or given as plain numbers) fit
// any die. A roll is handed out as it stands, even off its die, so that
// tests can feed the generators bad rolls. The source throws ScriptFault
// when a roll is asked of another die than the script names, and, once the
// script is used up, either throws ScriptRanOut or rolls seeded dice and
// counts them. Seeded dice keep a source usable where a throw cannot pass
// (a Qt slot), and end every re-draw.
#ifndef QUILLMARCH_TESTS_SUPPORT_SCRIPTED_SOURCE_H_
#define QUILLMARCH_TESTS_SUPPORT_SCRIPTED_SOURCE_H_

#include <cstddef>
#include <cstdint>
#include <span>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "quillmarch/recording_source.h"
#include "quillmarch/roll_source.h"

namespace quillmarch::testing {

// The script asked for a roll it does not hold.
class ScriptRanOut : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A roll was asked of another die than the script names.
class ScriptFault : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// "d20:20 d100:3,16" as rolls; die 0 fits any die.
inline std::vector<DieRoll> ParseScript(std::string_view script) {
  std::vector<DieRoll> rolls;
  int die = 0;
  std::string token;
  std::istringstream in{std::string(script)};
  while (in >> token) {
    std::size_t at = 0;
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

// Rolls as a script: {{20, 3}, {100, 5}, {100, 7}} reads "d20:3 d100:5,7".
inline std::string ScriptOf(std::span<const DieRoll> rolls) {
  std::string script;
  int die = -1;
  for (const DieRoll& roll : rolls) {
    if (roll.die != die) {
      if (!script.empty()) script += ' ';
      if (roll.die != 0) script += "d" + std::to_string(roll.die) + ":";
      die = roll.die;
    } else {
      script += ',';
    }
    script += std::to_string(roll.roll);
  }
  return script;
}

class ScriptedSource final : public RollSource {
 public:
  enum AfterScript { kThrow, kThenSeeded };

  explicit ScriptedSource(std::string_view script, AfterScript after = kThrow,
                          std::uint64_t seed = RandomSource::kDefaultSeed)
      : after_(after), seeded_(seed) {
    Load(script);
  }
  explicit ScriptedSource(const std::vector<int>& rolls,
                          AfterScript after = kThrow,
                          std::uint64_t seed = RandomSource::kDefaultSeed)
      : after_(after), seeded_(seed) {
    Load(rolls);
  }
  // The rolls as a RecordingSource kept them, dice checked.
  explicit ScriptedSource(std::span<const DieRoll> rolls,
                          AfterScript after = kThrow)
      : after_(after),
        script_(ScriptOf(rolls)),
        rolls_(rolls.begin(), rolls.end()) {}

  // Starts over with another script; the seeded dice go on as they were.
  void Load(std::string_view script) {
    script_ = script;
    rolls_ = ParseScript(script);
    next_ = 0;
    unscripted_ = 0;
  }
  void Load(const std::vector<int>& rolls) {
    rolls_.clear();
    for (const int roll : rolls) rolls_.push_back({0, roll});
    script_ = ScriptOf(rolls_);
    next_ = 0;
    unscripted_ = 0;
  }

  int RollDie(int n) override {
    if (next_ == rolls_.size()) {
      if (after_ == kThenSeeded) {
        ++unscripted_;
        return seeded_.RollDie(n);
      }
      throw ScriptRanOut("rolled a d" + std::to_string(n) +
                         " after the script \"" + script_ + "\" ran out");
    }
    const DieRoll roll = rolls_[next_++];
    if (roll.die != 0 && roll.die != n) {
      throw ScriptFault("roll " + std::to_string(next_) + " of \"" + script_ +
                        "\": rolled a d" + std::to_string(n) +
                        ", the script names a d" + std::to_string(roll.die));
    }
    return roll.roll;
  }

  // Scripted rolls not yet handed out.
  std::size_t unused() const { return rolls_.size() - next_; }
  // Seeded rolls handed out since the script ran out.
  int unscripted() const { return unscripted_; }

 private:
  AfterScript after_;
  RandomSource seeded_;
  std::string script_;
  std::vector<DieRoll> rolls_;
  std::size_t next_ = 0;
  int unscripted_ = 0;
};

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_SUPPORT_SCRIPTED_SOURCE_H_
