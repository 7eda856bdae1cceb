// The race file fuzz target in the ordinary test run: the committed corpus
// of good and broken files, the example races and every built-in race's
// export, each whole, cut short and with bytes changed.
#include "race_file_fuzz.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "quillmarch/race_files.h"
#include "quillmarch/races.h"

namespace quillmarch::testing {
namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Fuzz(const std::string& text) {
  FuzzRaceFile(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// The good files the mutations start from.
std::vector<std::string> Seeds() {
  std::vector<std::string> seeds;
  for (const auto& entry :
       std::filesystem::directory_iterator(QUILLMARCH_EXAMPLE_RACES)) {
    seeds.push_back(Read(entry.path()));
  }
  for (const RaceInfo& race : kRaces) {
    seeds.push_back(ExportRace(race.description()));
  }
  return seeds;
}

TEST(RaceFileFuzzTest, CorpusLoadsOrSaysWhy) {
  int loaded = 0;
  int refused = 0;
  for (const auto& entry : std::filesystem::directory_iterator(
           std::filesystem::path(QUILLMARCH_FUZZ_CORPUS) / "race_files")) {
    const std::string text = Read(entry.path());
    Fuzz(text);
    ++(LoadRaceText(text, "fuzz") ? loaded : refused);
  }
  EXPECT_GE(loaded, 3);
  EXPECT_GE(refused, 5);
}

TEST(RaceFileFuzzTest, GoodFilesCutShort) {
  for (const std::string& seed : Seeds()) {
    Fuzz(seed);
    const std::size_t step = seed.size() / 150 + 1;
    for (std::size_t size = 0; size < seed.size(); size += step) {
      Fuzz(seed.substr(0, size));
    }
  }
}

TEST(RaceFileFuzzTest, GoodFilesWithBytesChanged) {
  std::mt19937 engine(12);
  // Bytes that matter to TOML and to the race's keys and rolls.
  const std::string bytes = "\"'[]{}=,.-#\n 0123456789\xc3\xa9\x80\x00";
  const std::vector<std::string> seeds = Seeds();
  for (int i = 0; i < 1500; ++i) {
    std::string text = seeds[engine() % seeds.size()];
    for (int edits = 1 + static_cast<int>(engine() % 3); edits > 0; --edits) {
      const std::size_t at = engine() % text.size();
      switch (engine() % 3) {
        case 0:
          text[at] = bytes[engine() % bytes.size()];
          break;
        case 1:
          text.erase(at, 1 + engine() % 8);
          break;
        default:
          text.insert(at, text.substr(engine() % text.size(), engine() % 16));
      }
      if (text.empty()) text = "x";
    }
    Fuzz(text);
  }
}

}  // namespace
}  // namespace quillmarch::testing
