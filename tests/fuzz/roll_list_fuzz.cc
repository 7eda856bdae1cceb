/*
 * Feeds text to the roll list parser and replays what it accepts as a name. FuzzRollList works in
 * two directions: an arbitrary list that makes a name must make it again once printed, and a
 * generated name must come back from its own recorded rolls. Both go through Replay, which treats
 * a reported error as a normal result but aborts if the message or the rolls are not in order.
 */
#include "roll_list_fuzz.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cli/replay_source.h"
#include "cli/roll_list.h"
#include "cli/usage_error.h"
#include "quillmarch/race.h"
#include "quillmarch/race_files.h"
#include "quillmarch/races.h"
#include "quillmarch/recording_source.h"
#include "quillmarch/roll_source.h"

namespace quillmarch::testing {
namespace {

// Its second syllable must differ from the first, which is "ka" on 99
// rolls of 100: a name's list then runs to a hundred rolls or so.
constexpr std::string_view kRareRow = R"(title = "Rare"
[[shapes]]
pieces = [{ table = "syllables" },
          { table = "syllables", join = "continue", differs_from = 1 }]
[tables.syllables]
holds = "Syllable"
die = 100
rows = [["1-99", "ka", "a"], [100, "zu", "b"]]
)";

[[noreturn]] void Fail(const char* what, std::string_view detail) {
  std::fprintf(stderr, "roll list fuzz: %s\n%.*s\n", what,
               static_cast<int>(detail.size()), detail.data());
  std::abort();
}

}  // namespace

const RaceDescription& RollListFuzzRace(std::uint8_t pick) {
  // Loaded once, on the first call whatever the pick, and kept for the rest of the run, so the
  // returned reference stays valid.
  static const LoadedRace rare = [] {
    RaceFileResult loaded = LoadRaceText(kRareRow, "rare");
    if (!loaded)
      Fail("the rare-row race does not load", loaded.error.ToString());
    return std::move(*loaded.race);
  }();
  // One more than the registry's size, so the last remainder stands for the rare-row race.
  const std::size_t at = pick % (kRaces.size() + 1);
  return at < kRaces.size() ? kRaces[at].description() : rare.description();
}

namespace {

// A message is one line that cannot steer a terminal.
void CheckMessage(std::string_view message, std::string_view input) {
  // The input is quoted only in the failure report; the message alone has to be one line.
  const bool control = std::any_of(message.begin(), message.end(), [](char c) {
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7F;
  });
  if (message.empty() || control) {
    Fail("a message that is not one clean line",
         std::string(message) + "\nfor: " + std::string(input));
  }
}

// The list as --show-rolls prints it between its brackets.
std::string Printed(const std::vector<DieRoll>& rolled) {
  std::string text;
  for (const DieRoll& roll : rolled) {
    if (!text.empty()) text += ", ";
    // Rolls of 5 on a d20 and 3 on a d6 become "d20 5, d6 3". An empty vector gives an empty text.
    text += 'd' + std::to_string(roll.die) + ' ' + std::to_string(roll.roll);
  }
  return text;
}

// Replays `text` on `race`; returns whether it made a name.
bool Replay(const RaceDescription& race, std::string_view text,
            GeneratedName& name, std::vector<DieRoll>& rolled) {
  std::vector<int> rolls;
  std::vector<int> dice;
  try {
    // Only the two expected error types are caught, each at its own step. Any other exception
    // leaves Replay and ends the run as a failure.
    cli::ParseRollList(text, rolls, dice);
  } catch (const cli::UsageError& e) {
    CheckMessage(e.what(), text);
    return false;
  }
  try {
    cli::ReplayName(race, rolls, name, dice, &rolled);
  } catch (const cli::RollError& e) {
    CheckMessage(e.what(), text);
    // Positions count from 1. One past the end is allowed, for a list that stops before the name
    // is finished: with three rolls, 1 to 4 are valid.
    if (e.position() < 1 || e.position() > rolls.size() + 1) {
      Fail("a roll error at no position of the list", text);
    }
    return false;
  }
  // Must precede the loop, which reads `rolled` at each index of `rolls`.
  if (rolled.size() != rolls.size()) {
    Fail("a name that did not take every roll", text);
  }
  for (std::size_t i = 0; i < rolls.size(); ++i) {
    // A die of 0 in `dice` makes no demand, so only dice named in the text are compared with those
    // actually rolled.
    if (rolled[i].roll != rolls[i] || rolled[i].roll < 1 ||
        rolled[i].roll > rolled[i].die ||
        (dice[i] != 0 && dice[i] != rolled[i].die)) {
      Fail("a name built from other rolls than given", text);
    }
  }
  return true;
}

}  // namespace

int FuzzRollList(const std::uint8_t* data, std::size_t size) {
  // The first byte picks the race, so there must be one. A single byte is enough and leaves an
  // empty list.
  if (size == 0) return 0;
  const RaceDescription& race = RollListFuzzRace(data[0]);
  const std::string_view text(reinterpret_cast<const char*>(data) + 1,
                              size - 1);

  // The list as given, and what the tool prints for it, back again.
  GeneratedName name;
  std::vector<DieRoll> rolled;
  if (Replay(race, text, name, rolled)) {
    GeneratedName again;
    std::vector<DieRoll> rolled_again;
    const std::string printed = Printed(rolled);
    // The printed list names its dice, so this second pass also checks them even when the given
    // text left them out.
    if (!Replay(race, printed, again, rolled_again) || again != name) {
      Fail("a printed list that does not make its name again", printed);
    }
  }

  // A name the generator makes, printed and replayed.
  std::uint64_t seed = 0;
  // The first eight bytes at most, high byte first: 01 02 gives 0x0102 = 258. A ninth would push
  // the first out of the 64 bits. The race byte is part of the seed.
  for (std::size_t i = 0; i < std::min<std::size_t>(size, 8); ++i) {
    seed = seed << 8 | data[i];
  }
  RandomSource source(seed);
  RecordingSource recording(source);
  GeneratedName made;
  GenerateName(race, recording, made);
  // Copied into a vector so that it can be printed and compared with the rolls Replay returns.
  const std::vector<DieRoll> made_rolls(recording.rolls().begin(),
                                        recording.rolls().end());
  const std::string printed = Printed(made_rolls);
  GeneratedName replayed;
  // A refusal counts as a failure here, unlike for the arbitrary list above, because these rolls
  // have already made a name.
  if (!Replay(race, printed, replayed, rolled) || replayed != made ||
      rolled != made_rolls) {
    Fail("a generated name whose printed rolls do not make it", printed);
  }
  return 0;
}

}  // namespace quillmarch::testing
