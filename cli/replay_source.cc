#include "cli/replay_source.h"

namespace quillmarch::cli {
namespace {

std::string Rolls(std::size_t count) {
  return std::to_string(count) + (count == 1 ? " roll" : " rolls");
}

}  // namespace

std::string_view DrawPurpose(Race race, std::size_t position, int die) {
  const bool first = position == 1;
  switch (race) {
    case Race::kGnomish:
      if (first && die == 10) return "pattern roll";
      if (die == 100) return "syllable roll";
      if (die == 20) return "epithet roll";
      break;
    case Race::kHalfling:
      if (first && die == 20) return "pattern roll";
      if (die == 100) return "syllable roll";
      if (die == 20) return "epithet roll";
      break;
    case Race::kDragon:
      if (first && die == 20) return "pattern roll";
      if (die == 100) return "syllable roll";
      break;
    case Race::kSundrak:
      if (first && die == 100) return "given name roll";
      if (die == 11) return "kinship word roll";
      if (die == 100) return "father's name roll";
      break;
    case Race::kEshkVar:
      if (first && die == 100) return "first name roll";
      if (die == 100) return "second name roll";
      break;
    case Race::kDrow:
      if (first && die == 10) return "pattern roll";
      if (die == 49) return "first syllable roll";
      if (die == 52) return "second syllable roll";
      if (die == 19) return "epithet suffix roll";
      break;
  }
  return {};
}

std::string ReplaySource::DescribeDie(std::size_t position, int die) const {
  std::string text = "d" + std::to_string(die);
  if (race_) {
    const std::string_view purpose = DrawPurpose(*race_, position, die);
    if (!purpose.empty()) {
      text += " (the ";
      text += purpose;
      text += ')';
    }
  }
  return text;
}

int ReplaySource::RollDie(int n) {
  const std::size_t position = next_ + 1;
  if (next_ >= rolls_.size()) {
    const std::string needed = DescribeDie(position, n);
    throw RollError(
        RollError::Kind::kRanOut, position, n,
        rolls_.empty() ? "no rolls given: the name needs a " + needed + " first"
                       : "the rolls ran out after " + Rolls(rolls_.size()) +
                             ": the name needs a " + needed + " next");
  }
  const int roll = rolls_[next_];
  if (next_ < dice_.size() && dice_[next_] != 0 && dice_[next_] != n) {
    throw RollError(RollError::Kind::kWrongDie, position, n,
                    "roll " + std::to_string(roll) + " at position " +
                        std::to_string(position) + " is marked d" +
                        std::to_string(dice_[next_]) +
                        ", but the name needs a " + DescribeDie(position, n) +
                        " there");
  }
  if (roll < 1 || roll > n) {
    throw RollError(RollError::Kind::kOutOfRange, position, n,
                    "roll " + std::to_string(roll) + " at position " +
                        std::to_string(position) + " is not on a " +
                        DescribeDie(position, n) + ", which rolls 1 to " +
                        std::to_string(n));
  }
  ++next_;
  return roll;
}

void ReplayName(const RaceInfo& race, std::span<const int> rolls,
                GeneratedName& out, std::span<const int> dice,
                std::vector<DieRoll>* rolled) {
  ReplaySource source(rolls, race.race, dice);
  if (rolled != nullptr) {
    RecordingSource recording(source);
    race.generate(recording, out);
    rolled->assign(recording.rolls().begin(), recording.rolls().end());
  } else {
    race.generate(source, out);
  }
  if (source.used() < rolls.size()) {
    throw RollError(RollError::Kind::kLeftOver, source.used() + 1, 0,
                    "the name was complete after " + Rolls(source.used()) +
                        "; " + Rolls(rolls.size() - source.used()) +
                        " left over from position " +
                        std::to_string(source.used() + 1));
  }
}

}  // namespace quillmarch::cli
