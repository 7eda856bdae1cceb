// Builds a name from die rolls made elsewhere: real dice on the table, or a
// list that a test or a user types.
#ifndef QUILLMARCH_CLI_REPLAY_SOURCE_H_
#define QUILLMARCH_CLI_REPLAY_SOURCE_H_

#include <cstddef>
#include <span>
#include <string>
#include <vector>

#include "cli/usage_error.h"
#include "quillmarch/race.h"
#include "quillmarch/recording_source.h"

namespace quillmarch::cli {

// A roll list that does not make exactly one name.
class RollError : public UsageError {
 public:
  enum class Kind {
    kOutOfRange,  // a roll is not on the die it was used for
    kRanOut,      // the name needed another roll
    kLeftOver,    // rolls remained after the name was complete
    kWrongDie,    // a roll names another die than the one rolled there
  };

  RollError(Kind kind, std::size_t position, int die, const std::string& what)
      : UsageError(what), kind_(kind), position_(position), die_(die) {}

  Kind kind() const { return kind_; }
  // 1-based: the offending roll, the roll that was missing, or the first
  // roll left over.
  std::size_t position() const { return position_; }
  // The die that was rolled or needed; 0 for rolls left over.
  int die() const { return die_; }

 private:
  Kind kind_;
  std::size_t position_;
  int die_;
};

// Hands out the given rolls in order, each one checked against the die the
// generator asks for. Throws RollError for a roll outside 1..n, for a roll
// whose die in `dice` (0: none given) is not n, and when the rolls run out;
// the message names what the draw is for ("the pattern roll"), as the
// engine tells it through Drawing.
class ReplaySource final : public RollSource, public DrawWatcher {
 public:
  explicit ReplaySource(std::span<const int> rolls,
                        std::span<const int> dice = {})
      : rolls_(rolls), dice_(dice) {}

  int RollDie(int n) override;
  void Drawing(const Piece* piece) override;

  std::size_t used() const { return next_; }
  std::span<const int> rolls() const { return rolls_; }

 private:
  std::string DescribeDie(int die) const;

  std::span<const int> rolls_;
  std::span<const int> dice_;
  // What the next rolls are for: "pattern roll", "syllable roll"; empty
  // when no engine said.
  std::string purpose_;
  std::size_t next_ = 0;
};

// Builds one name of `race` into `out` from exactly `rolls`, in draw order,
// re-drawn rolls included, each on the die of `dice` where that is not 0.
// With `rolled`, fills it with the dice and rolls the name took. Throws
// RollError when the rolls do not fit the dice, run out, or are not all
// used.
void ReplayName(const RaceDescription& race, std::span<const int> rolls,
                GeneratedName& out, std::span<const int> dice = {},
                std::vector<DieRoll>* rolled = nullptr);

}  // namespace quillmarch::cli

#endif  // QUILLMARCH_CLI_REPLAY_SOURCE_H_
