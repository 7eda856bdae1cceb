// Makes a few fantasy names with the Quillmarch generation library.
//
//   quillmarch-example        one name for each race, new ones every run
//   quillmarch-example SEED   the same names for the same seed, every run and
//                             on every machine
//   quillmarch-example SEED COUNT
//                             COUNT Drow names in bulk, one "name<TAB>
//                             translation" line each
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>

#include "quillmarch/generation.h"
#include "quillmarch/name_lines.h"
#include "quillmarch/races.h"

namespace {

std::optional<std::uint64_t> ParseNumber(std::string_view text) {
  std::uint64_t n = 0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), n);
  if (error != std::errc() || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return n;
}

// Where the bulk lines go: standard output, block by block.
class StandardOutput : public quillmarch::LineSink {
 public:
  bool Write(std::string_view block) override {
    return std::fwrite(block.data(), 1, block.size(), stdout) == block.size();
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The caller owns the random source and hands it to every generator.
  quillmarch::RandomSource source;
  const std::optional<std::uint64_t> seed =
      argc > 1 ? ParseNumber(argv[1]) : std::nullopt;
  const std::optional<std::uint64_t> count =
      argc > 2 ? ParseNumber(argv[2]) : std::nullopt;
  if (argc > 3 || (argc > 1 && !seed) || (argc > 2 && !count)) {
    std::cerr << "usage: quillmarch-example [SEED [COUNT]]\n";
    return 2;
  }
  if (seed) {
    source.Seed(*seed);
  } else {
    source.SeedFromTimeOfDay();
  }

  // Many names at once, as lines of text.
  if (count) {
    StandardOutput out;
    const std::uint64_t written = quillmarch::WriteNameLines(
        quillmarch::Race::kDrow, source, *count,
        quillmarch::LineFormat::kNameTabTranslation, out);
    if (written != *count || std::fflush(stdout) != 0) {
      std::cerr << "quillmarch-example: could not write the names\n";
      return 1;
    }
    return 0;
  }

  // Every race through the race table...
  for (const quillmarch::RaceInfo& race : quillmarch::kRaces) {
    quillmarch::GeneratedName generated;
    race.generate(source, generated);
    std::cout << race.title() << ": " << generated.name << " (Translation - "
              << generated.translation << ")\n";
  }
  // ...or one race by its own generator.
  const quillmarch::GeneratedName dragon =
      quillmarch::GenerateDragonName(source);
  std::cout << "Dragon: " << dragon.name << " (Translation - "
            << dragon.translation << ")\n";
  return 0;
}
