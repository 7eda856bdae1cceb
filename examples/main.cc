// Makes a few fantasy names with the Quillmarch generation library.
//
//   quillmarch-example        one name for each race, new ones every run
//   quillmarch-example SEED   the same names for the same seed, every run and
//                             on every machine
#include <charconv>
#include <cstdint>
#include <iostream>
#include <string_view>
#include <system_error>

#include "quillmarch/generation.h"
#include "quillmarch/races.h"

int main(int argc, char** argv) {
  // The caller owns the random source and hands it to every generator.
  quillmarch::RandomSource source;
  if (argc > 1) {
    const std::string_view text = argv[1];
    std::uint64_t seed = 0;
    const auto [end, error] =
        std::from_chars(text.data(), text.data() + text.size(), seed);
    if (error != std::errc() || end != text.data() + text.size()) {
      std::cerr << "usage: quillmarch-example [SEED]\n";
      return 2;
    }
    source.Seed(seed);
  } else {
    source.SeedFromTimeOfDay();
  }

  // Every race through the race table...
  for (const quillmarch::RaceInfo& race : quillmarch::kRaces) {
    quillmarch::GeneratedName generated;
    race.generate(source, generated);
    std::cout << race.title << ": " << generated.name << " (Translation - "
              << generated.translation << ")\n";
  }
  // ...or one race by its own generator.
  const quillmarch::GeneratedName dragon =
      quillmarch::GenerateDragonName(source);
  std::cout << "Dragon: " << dragon.name << " (Translation - "
            << dragon.translation << ")\n";
  return 0;
}
