// A random source that hands out a test's die rolls in order, so that a
// generator click gives a known name. Reseeding does not change the script.
// Once the script has run out it rolls real dice, and counts the rolls it
// was not given, so that a test can tell a wrong script from a right one.
#ifndef QUILLMARCH_TESTS_APP_SCRIPTED_ROLLS_H_
#define QUILLMARCH_TESTS_APP_SCRIPTED_ROLLS_H_

#include <cstddef>
#include <utility>
#include <vector>

#include "quillmarch/generation.h"

namespace quillmarch::testing {

class ScriptedRolls : public RollSource {
 public:
  explicit ScriptedRolls(std::vector<int> rolls = {}) {
    Load(std::move(rolls));
  }

  void Load(std::vector<int> rolls) {
    rolls_ = std::move(rolls);
    next_ = 0;
    unscripted_ = 0;
  }

  int RollDie(int n) override {
    if (next_ < rolls_.size()) return rolls_[next_++];
    ++unscripted_;
    return engine_.RollDie(n);
  }

  std::size_t unused() const { return rolls_.size() - next_; }
  int unscripted() const { return unscripted_; }

 private:
  RandomSource engine_;
  std::vector<int> rolls_;
  std::size_t next_ = 0;
  int unscripted_ = 0;
};

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_APP_SCRIPTED_ROLLS_H_
