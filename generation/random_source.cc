/*
 * Seeds the random source from a number, a count of seconds or the local time of day, every path
 * ending in Seed, and throws the error for a roll that is out of range.
 */
#include <chrono>
#include <ctime>

#include "quillmarch/internal/config.h"
#include "quillmarch/roll_source.h"

namespace quillmarch {

void RollOutOfRange::Throw(int roll, int die) {
  throw RollOutOfRange(roll, die);
}

void RandomSource::Seed(std::uint64_t seed) {
  // SplitMix64 spreads any seed, 0 included, over the whole state.
  for (std::uint64_t& word : state_) {
    seed += 0x9e3779b97f4a7c15u;
    std::uint64_t z = seed;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9u;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebu;
    word = z ^ (z >> 31);
  }
}

// Seeds with the float's bits, not its whole part: 1.0f gives 0x3F800000, so times a fraction of a
// second apart can give different seeds.
void RandomSource::SeedFromSeconds(float seconds) {
  Seed(internal::BitCast<std::uint32_t>(seconds));
}

void RandomSource::SeedFromTimeOfDay() {
  using std::chrono::system_clock;
  const system_clock::time_point now = system_clock::now();
  const std::time_t t = system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  const auto fraction =
      std::chrono::duration<double>(now - system_clock::from_time_t(t));
  const double seconds = local.tm_hour * 3600.0 + local.tm_min * 60.0 +
                         local.tm_sec + fraction.count();
  SeedFromSeconds(static_cast<float>(seconds));
}

}  // namespace quillmarch
