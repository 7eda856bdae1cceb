#include "cli/name_set.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>

#include "quillmarch/distinct_names.h"
#include "quillmarch/race_files.h"
#include "quillmarch/races.h"

namespace quillmarch::cli {
namespace {

// Against a plain set, over names that share prefixes, differ in one byte,
// hold NUL bytes or are too long for a bucket, and a set sized far too
// small, so that its shards grow again and again.
TEST(NameSetTest, KeepsEachNameOnceThroughGrowth) {
  for (const std::uint64_t expected :
       {std::uint64_t{0}, std::uint64_t{200000}}) {
    SCOPED_TRACE(expected);
    NameSet set(expected, 4);
    std::unordered_set<std::string> plain;
    std::uint64_t state = 7;
    for (int i = 0; i < 300000; ++i) {
      state = state * 6364136223846793005u + 1442695040888963407u;
      const auto n = static_cast<std::size_t>(state >> 60);
      std::string name = "Kal" + std::to_string((state >> 20) % 120000);
      if (n == 0) name += std::string(1, '\0');
      if (n == 1) name = std::string(63 + (state >> 40) % 40, 'x') + name;
      if (n == 2) name.clear();
      ASSERT_EQ(set.Insert(name), plain.insert(name).second) << name;
    }
    EXPECT_EQ(set.size(), plain.size());
    for (const std::string& name : plain) EXPECT_FALSE(set.Insert(name));
    EXPECT_EQ(set.size(), plain.size());
  }
}

TEST(NameSetTest, TheHashSeesEveryByte) {
  const std::string a = "Agyrtatar Ruwyr";
  for (std::size_t i = 0; i < a.size(); ++i) {
    std::string b = a;
    b[i] = static_cast<char>(b[i] ^ 1);
    EXPECT_NE(NameSet::Hash(a), NameSet::Hash(b)) << i;
  }
  EXPECT_NE(NameSet::Hash(std::string(1, '\0')), NameSet::Hash(""));
}

}  // namespace
}  // namespace quillmarch::cli

namespace quillmarch::cli {
namespace {

// Three spellings of "Ab"-like names over two pieces, as a race file
// writes them: "a" + "bb" and "ab" + "b" are one name.
constexpr std::string_view kTwoSpellings = R"(title = "Two spellings"
[[shapes]]
pieces = [{ table = "first" }, { table = "second", join = "continue" }]
[tables.first]
die = 2
rows = [[1, "a", "A"], [2, "ab", "AB"]]
[tables.second]
die = 2
rows = [[1, "b", "B"], [2, "bb", "BB"]]
)";

// One word of 27 pieces "a" or "aa": 2^27 draws, 28 names.
std::string ManyA() {
  std::string text = "title = \"Many a\"\n[[shapes]]\npieces = [\n";
  text += "  { table = \"a\" },\n";
  for (int i = 1; i < 27; ++i) {
    text += "  { table = \"a\", join = \"continue\" },\n";
  }
  return text +
         "]\n[tables.a]\ndie = 2\nrows = [[1, \"a\", \"A\"], [2, \"aa\", "
         "\"Double a\"]]\n";
}

struct KeyCase {
  const char* label;
  std::string race_text;  // a race file, or empty for the built-in race
  const char* race;
  std::uint64_t count;
  UniqueKeys keys;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.label; }

class UniqueKeysTest : public ::testing::TestWithParam<KeyCase> {};

// Bits where a race's draws fit them beside the names kept, the names too
// where two draws can spell one name, and the names alone where the bits
// would cost more than the names: a small batch of a race of many draws.
TEST_P(UniqueKeysTest, BitsWhereTheyFitAndNamesWhereDrawsShareThem) {
  const KeyCase& c = GetParam();
  std::optional<LoadedRace> file;
  const RaceDescription* race = nullptr;
  if (c.race_text.empty()) {
    race = &InfoFor(*ParseRace(c.race)).description();
  } else {
    RaceFileResult loaded = LoadRaceText(c.race_text, c.race);
    ASSERT_TRUE(loaded) << loaded.error.ToString();
    file.emplace(std::move(*loaded.race));
    race = &file->description();
  }
  const UniqueKeying keying =
      KeyingFor(*race, DistinctNameCount(*race), c.count);
  EXPECT_EQ(keying.keys, c.keys);
  EXPECT_EQ(keying.numbers.has_value(), c.keys != UniqueKeys::kNames);
}

INSTANTIATE_TEST_SUITE_P(
    Races, UniqueKeysTest,
    ::testing::Values(
        KeyCase{"a_tenth_of_dragon", "", "dragon", 9'899'020,
                UniqueKeys::kDraws},
        KeyCase{"a_few_dragon_names", "", "dragon", 3000, UniqueKeys::kNames},
        KeyCase{"every_halfling_name", "", "halfling", 2'522'560,
                UniqueKeys::kDraws},
        KeyCase{"a_few_halfling_names", "", "halfling", 10, UniqueKeys::kDraws},
        KeyCase{"drow", "", "drow", 5000, UniqueKeys::kDrawsAndNames},
        KeyCase{"two_spellings", std::string(kTwoSpellings), "two-spellings", 3,
                UniqueKeys::kDrawsAndNames},
        KeyCase{"uncountable", ManyA(), "many-a", 28, UniqueKeys::kNames}),
    [](const auto& c) { return std::string(c.param.label); });

}  // namespace
}  // namespace quillmarch::cli
