// The example races load, pass the description's checks and make names
// that keep their re-draw rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "quillmarch/race.h"
#include "quillmarch/race_files.h"
#include "tests/support/name_check.h"

namespace quillmarch {
namespace {

// The build supplies the folder as a macro. It is joined with a file name in Loaded and walked as
// a whole by the first test.
const std::filesystem::path kExamples = QUILLMARCH_EXAMPLE_RACES;

TEST(ExampleRacesTest, EveryExampleLoadsAndMakesNames) {
  int examples = 0;
  // The walk does not go into subfolders, and each entry it meets must load as a race, so a stray
  // file in this folder fails the test.
  for (const auto& entry : std::filesystem::directory_iterator(kExamples)) {
    ++examples;
    const RaceFileResult loaded = LoadRaceFile(entry.path());
    ASSERT_TRUE(loaded) << loaded.error.ToString();
    const RaceDescription& race = loaded.race->description();
    EXPECT_EQ(race.id, entry.path().stem().string());
    EXPECT_EQ(CheckDescription(race), "") << race.id;
    // The fixed seed starts afresh for each file, so a failure repeats whatever order the folder
    // is listed in.
    RandomSource source(7);
    GeneratedName name;
    testing::NameReading reading;
    std::set<std::string> names;
    for (int i = 0; i < 2000; ++i) {
      GenerateName(race, source, name);
      ASSERT_FALSE(name.name.empty()) << race.id;
      ASSERT_FALSE(name.translation.empty()) << race.id;
      // Read back by shapes and rows, re-draw rules included.
      ASSERT_EQ(testing::CheckName(race, name, reading), "")
          << race.id << ": " << name.name;
      names.insert(name.name);
    }
    EXPECT_GT(names.size(), 20u) << race.id;
  }
  // Keeps an empty folder from passing unnoticed. Adding or removing an example race means
  // changing this count.
  EXPECT_EQ(examples, 3);
}

// Owns the load result, because race() hands out a reference into it. Assert that result holds a
// race before calling race().
struct Loaded {
  explicit Loaded(const char* file) : result(LoadRaceFile(kExamples / file)) {}
  const RaceDescription& race() const { return result.race->description(); }
  RaceFileResult result;
};

TEST(ExampleRacesTest, ReedfolkSyllablesNeverRepeatAndNicknamesFollowAComma) {
  const Loaded reedfolk("reedfolk.toml");
  ASSERT_TRUE(reedfolk.result) << reedfolk.result.error.ToString();
  RandomSource source(11);
  GeneratedName name;
  int nicknames = 0;
  for (int i = 0; i < 5000; ++i) {
    GenerateName(reedfolk.race(), source, name);
    // "Fen = Marsh, home, wide. ael = Heron, grey, patient": the first
    // word's syllables, compared as the table stores them.
    const std::string& t = name.translation;
    // In the example above first_end is 3, giving "Fen", and second is 25, the start of "ael",
    // just past the first ". ".
    const std::size_t first_end = t.find(" = ");
    const std::size_t second = t.find(". ") + 2;
    std::string first = t.substr(0, first_end);
    // The name's first letter is a capital but the table's is not, so "Fen" becomes "fen" before
    // the comparison. The arithmetic holds for A to Z only.
    first[0] = static_cast<char>(first[0] - 'A' + 'a');
    EXPECT_NE(first, t.substr(second, t.find(" = ", second) - second))
        << name.name;
    if (name.name.find(", ") != std::string::npos) {
      ++nicknames;
      // A nickname is not glossed: two pieces for two syllables.
      EXPECT_EQ(t.find(". ", second), std::string::npos) << t;
    }
  }
  // Shows that the nickname branch above really ran.
  EXPECT_GT(nicknames, 0);
}

TEST(ExampleRacesTest, HillClanNamesAreAGivenNameAndAFamilyWord) {
  const Loaded clans("hill-clans.toml");
  ASSERT_TRUE(clans.result) << clans.result.error.ToString();
  RandomSource source(3);
  GeneratedName name;
  GenerateName(clans.race(), source, name);
  // One blank but three glosses: three glossed pieces are written as two words.
  ASSERT_EQ(std::count(name.name.begin(), name.name.end(), ' '), 1)
      << name.name;
  EXPECT_EQ(std::count(name.translation.begin(), name.translation.end(), '='),
            3)
      << name.translation;
}

TEST(ExampleRacesTest, GlassChoirNamesHaveTheFixedTranslation) {
  const Loaded choir("glass-choir.toml");
  ASSERT_TRUE(choir.result) << choir.result.error.ToString();
  RandomSource source(5);
  GeneratedName name;
  for (int i = 0; i < 500; ++i) {
    GenerateName(choir.race(), source, name);
    EXPECT_EQ(name.translation,
              "The Glass Choir never say what their names mean.");
    const std::size_t blank = name.name.find(' ');
    // A one-word name has nothing to compare; otherwise the two sides of the first blank must
    // differ.
    if (blank != std::string::npos) {
      EXPECT_NE(name.name.substr(0, blank), name.name.substr(blank + 1));
    }
  }
}

// The guide's complete example is a race file that loads, and makes the
// names the guide shows.
TEST(ExampleRacesTest, TheGuidesExampleLoads) {
  std::ifstream in(QUILLMARCH_RACE_FILES_GUIDE);
  const std::string guide{std::istreambuf_iterator<char>(in), {}};
  const std::size_t start = guide.find("```toml\n");
  // A guide that cannot be opened reads as empty text, so it stops here too.
  ASSERT_NE(start, std::string::npos);
  const std::size_t end = guide.find("```", start + 8);
  // The opening fence with its line break is 8 characters, so the example starts at start + 8.
  const std::string example = guide.substr(start + 8, end - start - 8);
  const RaceFileResult loaded = LoadRaceText(example, "marsh-goblin");
  ASSERT_TRUE(loaded) << loaded.error.ToString();
  RandomSource source(1);
  GeneratedName name;
  std::set<std::string> names;
  // The translations are checked only when their names come up; the counts after the loop prove
  // that they did.
  for (int i = 0; i < 20000; ++i) {
    GenerateName(loaded.race->description(), source, name);
    names.insert(name.name);
    if (name.name == "Grubmog") {
      EXPECT_EQ(name.translation, "Grub = Worm, fat, lucky. mog = Mud, home");
    }
    if (name.name == "Skar, Bootless") {
      EXPECT_EQ(name.translation, "Skar = Scar, brave");
    }
  }
  for (const char* shown : {"Grubmog", "Skar, Bootless", "Nok Zib"}) {
    EXPECT_EQ(names.count(shown), 1u) << shown;
  }
}

}  // namespace
}  // namespace quillmarch
