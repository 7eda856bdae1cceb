/*
 * Feeds a fixed list of rolls to the name generator in place of random ones. ReplayName passes one
 * ReplaySource to GenerateName as both roll source and watcher, so the purpose that Drawing stores
 * can be worded into the errors RollDie throws. The index next_ walks rolls and dice together, and
 * ReplayName reads it afterwards to find leftovers.
 */
#include "cli/replay_source.h"

namespace quillmarch::cli {
namespace {

std::string Rolls(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " roll" : " rolls");
}

}  // namespace

void ReplaySource::Drawing(const Piece* piece) {
  if (piece == nullptr) {
    purpose_ = "pattern roll";
  } else if (piece->label.empty()) {
    // Cleared so that an unlabelled piece does not inherit the previous draw's purpose.
    purpose_.clear();
  } else {
    purpose_ = std::string(piece->label) + " roll";
  }
}

std::string ReplaySource::DescribeDie(int die) const {
  std::string text = "d" + std::to_string(die);
  if (!purpose_.empty()) {
    text += " (the ";
    text += purpose_;
    text += ')';
  }
  return text;
}

int ReplaySource::RollDie(int n) {
  const std::size_t position = next_ + 1;
  if (next_ >= rolls_.size()) {
    const std::string needed = DescribeDie(n);
    throw RollError(
        RollError::Kind::kRanOut, position, n,
        rolls_.empty() ? "no rolls given: the name needs a " + needed + " first"
                       : "the rolls ran out after " + Rolls(rolls_.size()) +
                             ": the name needs a " + needed + " next");
  }
  const int roll = rolls_[next_];
  // The dice list may be shorter than the rolls; positions past its end accept any die. Tested
  // before the range, so a 15 marked d20 where a d6 is needed reports the wrong die.
  if (next_ < dice_.size() && dice_[next_] != 0 && dice_[next_] != n) {
    throw RollError(RollError::Kind::kWrongDie, position, n,
                    "roll " + std::to_string(roll) + " at position " +
                        std::to_string(position) + " is marked d" +
                        std::to_string(dice_[next_]) +
                        ", but the name needs a " + DescribeDie(n) + " there");
  }
  if (roll < 1 || roll > n) {
    throw RollError(RollError::Kind::kOutOfRange, position, n,
                    "roll " + std::to_string(roll) + " at position " +
                        std::to_string(position) + " is not on a " +
                        DescribeDie(n) + ", which rolls 1 to " +
                        std::to_string(n));
  }
  // Reached only by an accepted roll, so used() never counts a rejected one.
  ++next_;
  return roll;
}

void ReplayName(const RaceDescription& race, std::span<const int> rolls,
                GeneratedName& out, std::span<const int> dice,
                std::vector<DieRoll>* rolled) {
  ReplaySource source(rolls, dice);
  if (rolled != nullptr) {
    RecordingSource recording(source);
    GenerateName(race, recording, out, source);
    rolled->assign(recording.rolls().begin(), recording.rolls().end());
  } else {
    GenerateName(race, source, out, source);
  }
  // With 5 rolls and 3 used, this reports 2 rolls left over from position 4.
  if (source.used() < rolls.size()) {
    throw RollError(RollError::Kind::kLeftOver, source.used() + 1, 0,
                    "the name was complete after " + Rolls(source.used()) +
                        "; " + Rolls(rolls.size() - source.used()) +
                        " left over from position " +
                        std::to_string(source.used() + 1));
  }
}

}  // namespace quillmarch::cli
