/*
 * Turns one fuzz input into a repeatable stream of die rolls and compares several ways of making
 * names on it. FuzzOneInput picks the race; FuzzRace then makes and checks names with rolls from a
 * FuzzSource. A source is spent as it is read, so each later pass builds a new one on the same
 * bytes. Equal bytes give equal draws, so lines that differ mean that the code paths differ. A
 * failed check ends in abort, which libFuzzer reports as a crash.
 */
#include "generator_fuzz.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>

#include "quillmarch/name_lines.h"
#include "tests/support/engine_path.h"
#include "tests/support/line_collector.h"
#include "tests/support/name_check.h"

namespace quillmarch::testing {
namespace {

constexpr float kLargestDraw = 0x1.fffffep-1f;

// At most this many names per input, so that one input stays quick.
constexpr int kMaxNamesPerInput = 64;

// Equal inputs give equal seeds, so a replay still matches after the input has run out and the
// engine supplies the draws. An empty input gives the starting constant.
std::uint64_t SeedFrom(const std::uint8_t* data, std::size_t size) {
  std::uint64_t hash = 0xcbf29ce484222325u;  // FNV-1a
  for (std::size_t i = 0; i < size; ++i) {
    hash = (hash ^ data[i]) * 0x100000001b3u;
  }
  return hash;
}

[[noreturn]] void Fail(const RaceInfo& race, const std::string& what) {
  std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(race.title().size()),
               race.title().data(), what.c_str());
  std::abort();
}

// Names made one at a time by `path`, as batch lines.
std::string OneAtATime(const RaceInfo& race, RollSource& source, int count,
                       EnginePath path) {
  GeneratedName generated;  // reused, as batch callers do
  std::string lines;
  for (int i = 0; i < count; ++i) {
    Generate(race, path, source, generated);
    lines += generated.name + '\t' + generated.translation + '\n';
  }
  return lines;
}

}  // namespace

// The result is sorted and free of duplicates. A pattern die of 0 or below is left out, so RollDie
// aborts if such a die is ever rolled.
std::vector<int> DiceOf(const RaceDescription& race) {
  std::vector<int> dice;
  if (race.pattern_die > 0) dice.push_back(race.pattern_die);
  for (const Shape& shape : race.shapes) {
    for (const Piece& piece : shape.pieces) dice.push_back(piece.table->die());
  }
  std::sort(dice.begin(), dice.end());
  dice.erase(std::unique(dice.begin(), dice.end()), dice.end());
  return dice;
}

// Keeps the pointer and does not copy the bytes, so the input must outlive the source.
FuzzSource::FuzzSource(const std::uint8_t* data, std::size_t size,
                       std::vector<int> dice)
    : engine_(SeedFrom(data, size)),
      dice_(std::move(dice)),
      data_(data),
      size_(size) {}

// A run in progress is served first, then the next token, and the engine only when both are used
// up.
float FuzzSource::NextDraw() {
  if (run_ > 0) {
    --run_;
    return run_value_;
  }
  if (at_ == size_) return engine_.Draw();
  const std::uint8_t control = data_[at_++];
  // The upper six bits give 1 to 64. Control 0x0e has the low bits 2 and 0x0e >> 2 = 3, so it
  // means four draws: one returned now and three left in run_.
  const int count = (control >> 2) + 1;
  // A float holds 24 bits exactly, so nothing rounds up to 1: ff ff ff gives kLargestDraw. Bytes
  // past the end count as 0, so a lone last byte 80 becomes 0x800000 / 2^24 = 0.5.
  auto value = [this] {
    std::uint32_t bits = 0;
    for (int k = 0; k < 3; ++k) {
      bits = (bits << 8) | (at_ < size_ ? data_[at_++] : 0u);
    }
    return static_cast<float>(bits) * 0x1p-24f;
  };
  switch (control & 3) {
    case 0:
      return value();
    case 1:
      run_value_ = 0.0f;
      run_ = count - 1;
      return run_value_;
    case 2:
      run_value_ = kLargestDraw;
      run_ = count - 1;
      return run_value_;
    default:
      run_value_ = value();
      // Control 0x07 gives count 2, hence 8 equal draws, 7 of them still to come.
      run_ = count * 4 - 1;
      return run_value_;
  }
}

int FuzzSource::RollDie(int n) {
  if (std::find(dice_.begin(), dice_.end(), n) == dice_.end()) {
    std::fprintf(stderr, "rolled a d%d, a die the race never rolls\n", n);
    std::abort();
  }
  const float d = NextDraw();
  const int roll = RollFromDraw(d, n);
  if (roll < 1 || roll > n) {
    std::fprintf(stderr, "the draw %a gave the roll %d on a d%d\n",
                 static_cast<double>(d), roll, n);
    std::abort();
  }
  return roll;
}

void FuzzRace(const RaceInfo& race, const std::uint8_t* data,
              std::size_t size) {
  const RaceDescription& description = race.description();
  const std::vector<int> dice = DiceOf(description);
  FuzzSource source(data, size, dice);
  GeneratedName generated;  // reused, as batch callers do
  NameReading reading;
  std::string lines;
  int made = 0;
  for (int i = 0; i < kMaxNamesPerInput; ++i) {
    // Read before the name is made, so an empty input still gives one name, and the name that uses
    // up the input is followed by one more unless the limit is reached.
    const bool last = source.exhausted();
    race.generate(source, generated);
    if (const std::string error = CheckName(description, generated, reading);
        !error.empty()) {
      Fail(race, "name " + std::to_string(i + 1) + " of the input: " + error +
                     "\n  name:        \"" + generated.name +
                     "\"\n  translation: \"" + generated.translation + "\"");
    }
    lines += generated.name + '\t' + generated.translation + '\n';
    ++made;
    if (last) break;
  }

  // The run-time engine and the batch paths, on the same draws, make the
  // same names.
  FuzzSource again(data, size, dice);
  if (OneAtATime(race, again, made, EnginePath::kRunTime) != lines) {
    Fail(race, "the run-time engine's names differ from the built-in ones");
  }
  for (const EnginePath path : kEnginePaths) {
    // `made` tells the batch where to stop, since the name count depends on how far the input
    // reached.
    FuzzSource replay(data, size, dice);
    LineCollector batch;
    WriteLines(race, path, replay, static_cast<std::uint64_t>(made),
               LineFormat::kNameTabTranslation, batch);
    if (batch.text != lines) {
      Fail(race, "the " + Label(path) +
                     " batch lines differ from the names one at a time\n"
                     "  one at a time: \"" +
                     lines + "\"\n  batch:         \"" + batch.text + "\"");
    }
  }
}

int FuzzOneInput(const std::uint8_t* data, std::size_t size) {
  const std::size_t pick = size == 0 ? 0 : data[0] % kRaces.size();
  // With an empty input data[0] is not read: the first race gets an empty stream.
  const std::size_t skip = size == 0 ? 0 : 1;
  FuzzRace(kRaces[pick], data + skip, size - skip);
  return 0;
}

}  // namespace quillmarch::testing
