// Where a name's die rolls come from.
//
//   RollSource    the roll interface: RollDie(n) gives a roll from 1 to n.
//                 Replays of real dice, test scripts and recorders
//                 implement it.
//   RandomSource  the library's seeded pseudo-random engine, a RollSource
//                 whose rolls the generators inline on their fast path.
//
// The caller owns the source and passes it to every generator; the library
// keeps no state of its own.
#ifndef QUILLMARCH_ROLL_SOURCE_H_
#define QUILLMARCH_ROLL_SOURCE_H_

#include <array>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace quillmarch {

// A source of die rolls. RollDie(n) must return a whole number from 1 to n;
// the generators throw RollOutOfRange for any other. A name re-draws a piece
// for as long as it repeats an earlier one, so a source that always returns
// the same roll can keep a re-draw going for ever: a source that replays a
// fixed list should run out (throw) instead of starting over.
class RollSource {
 public:
  virtual ~RollSource() = default;
  virtual int RollDie(int n) = 0;

 protected:
  RollSource() = default;
  RollSource(const RollSource&) = default;
  RollSource& operator=(const RollSource&) = default;
};

// A roll that a RollSource gave outside 1..die.
class RollOutOfRange : public std::out_of_range {
 public:
  RollOutOfRange(int roll, int die)
      : std::out_of_range("roll " + std::to_string(roll) + " is not on a d" +
                          std::to_string(die) + ", which rolls 1 to " +
                          std::to_string(die)),
        roll_(roll),
        die_(die) {}
  int roll() const { return roll_; }
  int die() const { return die_; }

  // Throws one, from out of line: the generators' loops check every roll
  // and keep the throw's code out of them.
  [[noreturn]] static void Throw(int roll, int die);

 private:
  int roll_;
  int die_;
};

// The library's one pseudo-random engine: xoshiro256** (Blackman and Vigna),
// its state filled from the seed by SplitMix64. A draw is the engine's top
// 24 bits divided by 2^24, so every draw is an exact single-precision value
// from 0 to 1 - 2^-24 and never 1.
class RandomSource final : public RollSource {
 public:
  static constexpr std::uint64_t kDefaultSeed = 0x51u;

  explicit RandomSource(std::uint64_t seed = kDefaultSeed) { Seed(seed); }
  RandomSource(const RandomSource&) = default;
  RandomSource& operator=(const RandomSource&) = default;

  // The same seed gives the same draws on every run and machine.
  void Seed(std::uint64_t seed);
  // Seeds from a number of seconds, the seed being the value's bit pattern.
  void SeedFromSeconds(float seconds);
  // Seeds from the seconds elapsed since local midnight, as a
  // single-precision value with its fraction of a second.
  void SeedFromTimeOfDay();

  // One draw d with 0 <= d < 1.
  float Draw() { return static_cast<float>(Next() >> 40) * 0x1p-24f; }

  // One roll of an n-sided die from exactly one draw: floor(d * n) + 1.
  // A draw is d = k / 2^24 for the engine's top 24 bits k, so floor(d * n)
  // is exactly (k * n) >> 24: the roll RollFromDraw(Draw(), n) gives, in
  // integer arithmetic, which keeps the engine's hot path short.
  int RollDie(int n) override {
    return static_cast<int>(((Next() >> 40) * static_cast<std::uint64_t>(n)) >>
                            24) +
           1;
  }

 private:
  std::uint64_t Next() {
    const std::uint64_t result = Rotl(state_[1] * 5, 7) * 9;
    const std::uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = Rotl(state_[3], 45);
    return result;
  }
  static constexpr std::uint64_t Rotl(std::uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
  }

  std::array<std::uint64_t, 4> state_{};
};

// floor(d * n) + 1, the product taken in double precision: d has 24
// significant bits and n at most 10 bits, so the product is exact and the
// largest draw gives n, never n + 1.
constexpr int RollFromDraw(float d, int n) {
  return static_cast<int>(static_cast<double>(d) * n) + 1;
}

}  // namespace quillmarch

#endif  // QUILLMARCH_ROLL_SOURCE_H_
