#include "quillmarch/distinct_names.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "quillmarch/generation.h"
#include "quillmarch/races.h"
#include "quillmarch/tables.h"
#include "tests/support/built_in_table.h"

namespace quillmarch {
namespace {

// Hands out a fixed list of rolls; a generator that asks for one more has
// re-drawn a repeat, and such a roll list spells no name of its own.
class FixedRolls : public RollSource {
 public:
  struct RanOut {};

  explicit FixedRolls(std::vector<int> rolls) : rolls_(std::move(rolls)) {}

  int RollDie(int n) override {
    if (next_ == rolls_.size()) throw RanOut{};
    const int roll = rolls_[next_++];
    EXPECT_GE(roll, 1);
    EXPECT_LE(roll, n);
    return roll;
  }

  bool all_used() const { return next_ == rolls_.size(); }

 private:
  std::vector<int> rolls_;
  std::size_t next_ = 0;
};

// Gathers the names that roll lists give through the real generator,
// leaving out the lists that end in a re-draw.
class NameCollector {
 public:
  explicit NameCollector(void (*generate)(RollSource&, GeneratedName&))
      : generate_(generate) {}

  void Roll(std::vector<int> rolls) {
    FixedRolls source(std::move(rolls));
    try {
      generate_(source, name_);
    } catch (const FixedRolls::RanOut&) {
      return;
    }
    ASSERT_TRUE(source.all_used());
    names_.insert(name_.name);
  }

  std::size_t count() const { return names_.size(); }

 private:
  void (*generate_)(RollSource&, GeneratedName&);
  GeneratedName name_;
  std::unordered_set<std::string> names_;
};

// The text with its first letter a-z made A-Z, as a word starts.
std::string Capitalized(std::string_view text) {
  std::string word(text);
  if (!word.empty() && word[0] >= 'a' && word[0] <= 'z') word[0] -= 32;
  return word;
}

// One roll for each different text of a table: every other roll only
// repeats a name that one of these already gives.
std::vector<int> OneRollPerText(const RangeTable& table) {
  std::vector<int> rolls;
  std::set<std::string_view> texts;
  for (int roll = 1; roll <= table.die(); ++roll) {
    if (texts.insert(table.RowForRoll(roll)->text).second) {
      rolls.push_back(roll);
    }
  }
  return rolls;
}

TEST(DistinctNameCountTest, EshkVarMatchesEveryPairOfRolls) {
  NameCollector names(GenerateEshkVarName);
  for (int first = 1; first <= 100; ++first) {
    for (int second = 1; second <= 100; ++second) {
      names.Roll({first, second});
    }
  }
  EXPECT_EQ(names.count(), 100u * 99u);
  EXPECT_EQ(DistinctNameCount(Race::kEshkVar), names.count());
}

TEST(DistinctNameCountTest, SundrakMatchesEveryTripleOfRolls) {
  NameCollector names(GenerateSundrakName);
  for (int given = 1; given <= 100; ++given) {
    for (int kin = 1; kin <= 11; ++kin) {
      for (int father = 1; father <= 100; ++father) {
        names.Roll({given, kin, father});
      }
    }
  }
  EXPECT_EQ(DistinctNameCount(Race::kSundrak), names.count());
}

// Every shape of Gnomish name, through the generator: one syllable,
// two different, two with an epithet, three different.
TEST(DistinctNameCountTest, GnomishMatchesEveryShapeThroughTheGenerator) {
  const std::vector<int> syllables =
      OneRollPerText((*testing::BuiltInTable("Gnomish syllables")));
  const std::vector<int> epithets =
      OneRollPerText((*testing::BuiltInTable("Gnomish epithets")));
  NameCollector names(GenerateGnomishName);
  for (const int a : syllables) {
    names.Roll({1, a});
    for (const int b : syllables) {
      names.Roll({5, a, b});
      for (const int e : epithets) names.Roll({8, a, b, e});
      for (const int c : syllables) names.Roll({10, a, b, c});
    }
  }
  EXPECT_EQ(DistinctNameCount(Race::kGnomish), names.count());
}

// Halfling, by reasoning. With S the 40 syllables and a word written as the
// generator writes it (first syllable capitalised):
//   singles = {S}, pairs = {S s' : s' != S}
//   one-word names (1-9): singles u pairs
//   two-word names (10-19): the first word from singles u pairs, the second
//     from pairs; the second word is compared with nothing of the first, and
//     the blank splits a name back into its two words, so there are
//     |singles u pairs| x |pairs| of them
//   epithet names (20): |pairs| x 16 epithets, told apart by their comma
// The three groups cannot share a name (blank, comma, neither).
TEST(DistinctNameCountTest, HalflingFollowsFromItsWordSets) {
  std::set<std::string> pairs;
  std::set<std::string> words;
  for (const int a :
       OneRollPerText((*testing::BuiltInTable("Halfling syllables")))) {
    const std::string first = Capitalized(
        (*testing::BuiltInTable("Halfling syllables")).RowForRoll(a)->text);
    words.insert(first);
    for (const int b :
         OneRollPerText((*testing::BuiltInTable("Halfling syllables")))) {
      if (b == a) continue;
      pairs.insert(first +
                   std::string((*testing::BuiltInTable("Halfling syllables"))
                                   .RowForRoll(b)
                                   ->text));
    }
  }
  words.insert(pairs.begin(), pairs.end());
  const std::uint64_t epithets =
      OneRollPerText((*testing::BuiltInTable("Halfling epithets"))).size();
  ASSERT_EQ(epithets, 16u);
  EXPECT_EQ(
      DistinctNameCount(Race::kHalfling),
      words.size() + words.size() * pairs.size() + pairs.size() * epithets);
}

// Seeded names never outnumber the count: catches a count that leaves out
// a shape (Drow's one-word names alone are about 51,000).
TEST(DistinctNameCountTest, SeededNamesOfEveryRaceStayWithinTheCount) {
  for (const RaceInfo& race : kRaces) {
    RandomSource source(11);
    GeneratedName name;
    std::unordered_set<std::string> names;
    for (int i = 0; i < 200000; ++i) {
      race.generate(source, name);
      names.insert(name.name);
    }
    EXPECT_LE(names.size(), DistinctNameCount(race.race)) << race.id();
  }
}

}  // namespace
}  // namespace quillmarch
