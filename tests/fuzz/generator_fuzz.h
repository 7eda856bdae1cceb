// Fuzzing of the six generators: the fuzz input becomes the stream of draws
// that a generator's RollDie calls turn into rolls, and every name made from
// it must pass CheckName.
#ifndef QUILLMARCH_TESTS_FUZZ_GENERATOR_FUZZ_H_
#define QUILLMARCH_TESTS_FUZZ_GENERATOR_FUZZ_H_

#include <cstddef>
#include <cstdint>

#include "quillmarch/generation.h"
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
// the generators' re-draws. Once the input is used up, the draws come from
// the library's engine, seeded from the input, so every run ends.
//
// RollDie applies the library's own RollFromDraw to each draw and aborts on
// a die the program never rolls or a roll outside 1..n.
class FuzzSource : public RollSource {
 public:
  FuzzSource(const std::uint8_t* data, std::size_t size);

  int RollDie(int n) override;

  // Whether the input is used up and the draws now come from the engine.
  bool exhausted() const { return at_ == size_ && run_ == 0; }

 private:
  float NextDraw();

  RandomSource engine_;

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  float run_value_ = 0.0f;
  int run_ = 0;  // draws of run_value_ still to come
};

// Makes names of `race` from the input until it is used up (and one more
// from the engine), checking each; aborts with a message on the first name
// that fails. Returns 0, as libFuzzer expects.
int FuzzGenerator(Race race, const std::uint8_t* data, std::size_t size);

}  // namespace quillmarch::testing

#endif  // QUILLMARCH_TESTS_FUZZ_GENERATOR_FUZZ_H_
