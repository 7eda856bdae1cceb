// A roll source that shows the same roll on every die.
#ifndef QUILLMARCH_TESTS_SUPPORT_FIXED_ROLL_H_
#define QUILLMARCH_TESTS_SUPPORT_FIXED_ROLL_H_

#include <stdexcept>
#include <string>

#include "quillmarch/roll_source.h"

namespace quillmarch::testing {

// The same roll, whatever the die, even off it. A piece that must differ
// from an earlier one meets the same row again and again, so after
// kMaxRolls rolls the source throws instead of keeping the test waiting.
class FixedRoll final : public RollSource {
 public:
  static constexpr int kMaxRolls = 1000;

  explicit FixedRoll(int roll) : roll_(roll) {}

  int RollDie(int n) override {
    if (++rolls_ > kMaxRolls) {
      throw std::runtime_error("rolled " + std::to_string(roll_) + " on a d" +
                               std::to_string(n) + " " +
                               std::to_string(kMaxRolls) +
                               " times: a re-draw that never ends");
    }
    return roll_;
  }

 private:
  int roll_;
  int rolls_ = 0;
};

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_SUPPORT_FIXED_ROLL_H_
