// Makes names of a race that a race file describes, with the Quillmarch
// race file library.
//
//   quillmarch-race-file FILE [SEED [COUNT]]
//
// COUNT names (5 unless given), each "name<TAB>translation"; a file that
// cannot be loaded gets one line on standard error and the exit status 2.
#include <charconv>
#include <cstdint>
#include <iostream>
#include <optional>
#include <string_view>
#include <system_error>

#include "quillmarch/race.h"
#include "quillmarch/race_files.h"
#include "quillmarch/roll_source.h"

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

}  // namespace

int main(int argc, char** argv) {
  const std::optional<std::uint64_t> seed =
      argc > 2 ? ParseNumber(argv[2]) : std::nullopt;
  const std::optional<std::uint64_t> count =
      argc > 3 ? ParseNumber(argv[3]) : std::nullopt;
  if (argc < 2 || argc > 4 || (argc > 2 && !seed) || (argc > 3 && !count)) {
    std::cerr << "usage: quillmarch-race-file FILE [SEED [COUNT]]\n";
    return 2;
  }
  const quillmarch::RaceFileResult loaded = quillmarch::LoadRaceFile(argv[1]);
  if (!loaded) {
    std::cerr << loaded.error.ToString() << '\n';
    return 2;
  }
  // The description is made at run time, and names come from it through
  // the same engine as a built-in race's.
  const quillmarch::RaceDescription& race = loaded.race->description();
  quillmarch::RandomSource source(seed.value_or(1));
  quillmarch::GeneratedName name;
  for (std::uint64_t i = 0; i < count.value_or(5); ++i) {
    quillmarch::GenerateName(race, source, name);
    std::cout << name.name << '\t' << name.translation << '\n';
  }
  return std::cout.flush() ? 0 : 1;
}
