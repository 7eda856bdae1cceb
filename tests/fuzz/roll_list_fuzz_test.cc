// The roll list fuzz target in the ordinary test run: the committed corpus,
// lists the tool prints with bytes changed, and lists cut short, on every
// race the target picks from.
#include "roll_list_fuzz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/recording_source.h"
#include "quillmarch/roll_source.h"

namespace quillmarch::testing {
namespace {

void Fuzz(const std::string& input) {
  FuzzRollList(reinterpret_cast<const std::uint8_t*>(input.data()),
               input.size());
}

TEST(RollListFuzzTest, Corpus) {
  int inputs = 0;
  for (const auto& entry :
       std::filesystem::directory_iterator(QUILLMARCH_FUZZ_CORPUS)) {
    std::ifstream in(entry.path(), std::ios::binary);
    Fuzz({std::istreambuf_iterator<char>(in), {}});
    ++inputs;
  }
  EXPECT_GE(inputs, 5);
}

// Lists the tool prints, with one roll moved by one (off its die at the
// ends), one byte changed, or cut short.
TEST(RollListFuzzTest, ChangedAndCutLists) {
  std::mt19937 engine(7);
  const std::string bytes = "d D,  0123456789-+\t\xc3\xa9";
  for (int i = 0; i < 3000; ++i) {
    const auto race = static_cast<std::uint8_t>(engine() % 7);
    RandomSource source(engine());
    RecordingSource recording(source);
    GeneratedName name;
    GenerateName(RollListFuzzRace(race), recording, name);
    std::string list(1, static_cast<char>(race));
    std::vector<std::size_t> rolls;  // where each roll's number starts
    for (const DieRoll& roll : recording.rolls()) {
      list += (rolls.empty() ? "d" : ", d") + std::to_string(roll.die) + ' ';
      rolls.push_back(list.size());
      list += std::to_string(roll.roll);
    }
    const std::size_t at = rolls[engine() % rolls.size()];
    const std::size_t end = std::min(list.find(',', at), list.size());
    const int roll = std::stoi(list.substr(at, end - at));
    std::string moved = list;
    moved.replace(at, end - at,
                  std::to_string(engine() % 2 == 0 ? roll - 1 : roll + 1));
    Fuzz(moved);
    std::string changed = list;
    changed[1 + engine() % (changed.size() - 1)] =
        bytes[engine() % bytes.size()];
    Fuzz(changed);
    Fuzz(list.substr(0, 1 + engine() % list.size()));
  }
}

}  // namespace
}  // namespace quillmarch::testing
