// Fuzzing of the name engine over every registered race: the fuzz input's
// first byte picks the race from the registry, the rest becomes the stream
// of draws that the race's RollDie calls turn into rolls, and every name
// made from it must pass CheckName.
#ifndef QUILLMARCH_TESTS_FUZZ_GENERATOR_FUZZ_H_
#define QUILLMARCH_TESTS_FUZZ_GENERATOR_FUZZ_H_

#include <cstddef>
#include <cstdint>
#include <vector>

#include "quillmarch/race.h"
#include "quillmarch/races.h"

namespace quillmarch::testing {

// Draws read from fuzz input, one token at a time. A token is a control
// byte c whose low two bits choose:
//
//   0  one draw, the next three bytes b0 b1 b2 as (b0 b1 b2) / 2^24
//   1  (c >> 2) + 1 draws of 0
//   2  (c >> 2) + 1 draws of the largest draw below 1, 0x1.fffffep-1f
//   3  ((c >> 2) + 1) * 4 equal draws of the next three bytes' value
//
// Every value a draw can take is thus reachable, and runs of one value force
// the re-draws. Once the input is used up, the draws come from the library's
// engine, seeded from the input, so every run ends.
//
// RollDie applies the library's own RollFromDraw to each draw and aborts on
// a die that the race never rolls or a roll outside 1..n.
class FuzzSource : public RollSource {
 public:
  // `dice`: the dice the race rolls (DiceOf).
  FuzzSource(const std::uint8_t* data, std::size_t size, std::vector<int> dice);

  int RollDie(int n) override;

  // Whether the input is used up and the draws now come from the engine.
  bool exhausted() const { return at_ == size_ && run_ == 0; }

 private:
  float NextDraw();

  RandomSource engine_;
  std::vector<int> dice_;

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  float run_value_ = 0.0f;
  int run_ = 0;  // draws of run_value_ still to come
};

// The dice that the race's description rolls: its pattern die and its
// pieces' tables' dice.
std::vector<int> DiceOf(const RaceDescription& race);

// Makes names of `race` from the draw stream until it is used up (and one
// more from the engine), checking each, and makes them again through the
// run-time engine and both batch paths on the same draws, which must agree;
// aborts with a message on the first fault.
void FuzzRace(const RaceInfo& race, const std::uint8_t* data, std::size_t size);

// The fuzz target: the first byte picks the race (modulo the registry's
// size), the rest is the draw stream. Returns 0, as libFuzzer expects.
int FuzzOneInput(const std::uint8_t* data, std::size_t size);

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_FUZZ_GENERATOR_FUZZ_H_
